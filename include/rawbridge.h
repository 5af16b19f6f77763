/* Rawbridge: conversion of Nikon raw survey data to DC, KEL and FieldLedger
 * files, and of DC files to Nikon point upload files.
 *
 * Plain C. All functions and callbacks use __stdcall on Windows and the
 * platform's C convention elsewhere. File names are zero-terminated strings
 * in the ANSI code page; a null pointer counts as an empty name. */
#ifndef RAWBRIDGE_H
#define RAWBRIDGE_H

#include "rawbridge_version.h"

#if defined(_WIN32)
#define RAWBRIDGE_CALL __stdcall
#if defined(RAWBRIDGE_BUILDING)
#define RAWBRIDGE_API __declspec(dllexport)
#else
#define RAWBRIDGE_API
#endif
#else
#define RAWBRIDGE_CALL
#if defined(RAWBRIDGE_BUILDING)
#define RAWBRIDGE_API __attribute__((visibility("default")))
#else
#define RAWBRIDGE_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* -1 ok, 0 failed */
RAWBRIDGE_API int RAWBRIDGE_CALL NikonToDCFile(const char *inputFile, const char *outputFile);
/* -1 ok, 0 failed */
RAWBRIDGE_API int RAWBRIDGE_CALL NikonToKELFile(const char *inputFile, const char *outputFile);
/* -1 ok, 0 failed; version 1130 selects the newer schema */
RAWBRIDGE_API int RAWBRIDGE_CALL NikonToFieldLedgerFile(const char *inputFile,
                                                        const char *outputFile, int version);
/* 1 ok, 2 no points, 0 failed or cancelled */
RAWBRIDGE_API short RAWBRIDGE_CALL DCFileToNikon(const char *inputFile, const char *outputFile);

typedef struct {
    const char *title, *filter, *defaultExt, *proposedName, *initialDir;
} RawbridgeSaveRequest;
typedef void(RAWBRIDGE_CALL *RawbridgeErrorBoxFn)(const char *text, void *context);
/* 1 confirmed (the chosen name is written to chosen), 0 cancelled */
typedef int(RAWBRIDGE_CALL *RawbridgeSaveDialogFn)(const RawbridgeSaveRequest *request,
                                                   char *chosen, unsigned chosenSize,
                                                   void *context);
/* 0 cancel, 1 keep names, 2 renumber */
typedef int(RAWBRIDGE_CALL *RawbridgePointNameDialogFn)(void *context);

/* Installs the host's dialog handlers; NULL restores the default of that dialog. */
RAWBRIDGE_API void RAWBRIDGE_CALL RawbridgeSetDialogs(RawbridgeErrorBoxFn errorBox,
                                                      RawbridgeSaveDialogFn saveDialog,
                                                      RawbridgePointNameDialogFn pointNameDialog,
                                                      void *context);

/* Why this thread's last call failed, in plain English; "" after a success.
 * The text stays valid until this thread's next call into the library. */
RAWBRIDGE_API const char *RAWBRIDGE_CALL RawbridgeLastError(void);

/* Converts inputFile to the format of the given command name ("dc", "kel",
 * "fieldledger", "upload", and every other format `rawbridge --formats`
 * lists). -1 when the output was written, 0 when not (RawbridgeLastError
 * tells why, and names an unknown format). FieldLedger gets its newest
 * product version; the upload keeps the point names unless the point name
 * dialog answers otherwise. */
RAWBRIDGE_API int RAWBRIDGE_CALL RawbridgeConvert(const char *inputFile, const char *outputFile,
                                                  const char *formatName);

/* The version of the loaded library, "MAJOR.MINOR.PATCH" as the
 * RAWBRIDGE_VERSION_STRING of the header it was built with. The API only
 * grows within a major version: a host built against this header has every
 * function it calls in a library of the same major version and at least its
 * minor version. The text is the library's, valid while it is loaded. */
RAWBRIDGE_API const char *RAWBRIDGE_CALL RawbridgeVersion(void);

#ifdef __cplusplus
}
#endif

#endif
