/* What the two Win32 test hosts share: the types of the exports they find by
 * name, telling that a file exists, removing a folder tree, and reading and
 * setting the caller's floating-point state (the x87 control word, its
 * pending exception flags and MXCSR), Delphi's among them. */
#ifndef RAWBRIDGE_HOST_COMMON_H
#define RAWBRIDGE_HOST_COMMON_H

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "rawbridge.h"

typedef int(RAWBRIDGE_CALL *NikonExportFn)(const char *, const char *);
typedef int(RAWBRIDGE_CALL *FieldLedgerExportFn)(const char *, const char *, int);
typedef short(RAWBRIDGE_CALL *UploadExportFn)(const char *, const char *);
typedef void(RAWBRIDGE_CALL *SetDialogsFn)(RawbridgeErrorBoxFn, RawbridgeSaveDialogFn,
                                           RawbridgePointNameDialogFn, void *);
typedef const char *(RAWBRIDGE_CALL *LastErrorFn)(void);
typedef const char *(RAWBRIDGE_CALL *VersionFn)(void);

typedef struct {
    unsigned short ControlWord, StatusWord;
    unsigned Mxcsr;
} FpState;

static inline FpState ReadFp(void)
{
    FpState s;
    __asm__ __volatile__("fnstcw %0" : "=m"(s.ControlWord));
    __asm__ __volatile__("fnstsw %0" : "=m"(s.StatusWord));
    __asm__ __volatile__("stmxcsr %0" : "=m"(s.Mxcsr));
    s.StatusWord &= 0x3F; /* the pending exception flags */
    return s;
}

/* Installs a control word and MXCSR with no flag pending. */
static inline void WriteFp(unsigned short controlWord, unsigned mxcsr)
{
    mxcsr &= ~0x3Fu;
    __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(controlWord));
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
}

static inline int SameFp(FpState a, FpState b)
{
    return a.ControlWord == b.ControlWord && a.StatusWord == b.StatusWord && a.Mxcsr == b.Mxcsr;
}

/* Delphi's defaults: invalid, zero divide and overflow unmasked. */
static inline FpState EnterDelphiState(void)
{
    WriteFp(0x1332, 0x1900);
    return ReadFp();
}

/* Whether a file (not a folder) of that name exists. */
static inline int Exists(const char *path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

/* Removes a folder with everything in it. */
static void RemoveTree(const char *dir)
{
    char pattern[MAX_PATH * 2];
    snprintf(pattern, sizeof pattern, "%s\\*", dir);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, ".."))
                continue;
            char path[MAX_PATH * 2];
            snprintf(path, sizeof path, "%s\\%s", dir, fd.cFileName);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir);
}

#endif
