/* Converts a Nikon raw job with the Rawbridge library: to a DC file named
 * through the host's save dialog, to a KEL file, and the DC file on to a
 * Nikon point upload file with the points renumbered. A failed call prints
 * the library's reason. It first checks that the library it loaded is one
 * it can use (RawbridgeVersion).
 *
 * usage: convert JOB.raw OUTPUT-FOLDER
 * writes OUTPUT-FOLDER/JOB.dc, JOB.kel and JOB.txt */
#include <stdio.h>
#include <string.h>

#include "rawbridge.h"

struct host {
    const char *folder;
    char dc[4096]; /* the name the save dialog gave */
};

/* The error box: the library's one message box ("Error creating output file"). */
static void RAWBRIDGE_CALL show_error(const char *text, void *context)
{
    (void)context;
    fprintf(stderr, "error box: %s\n", text);
}

/* The save dialog, asked when no output name is given: it takes the proposed
 * name (JOB.dc) in the output folder. 1 confirmed, 0 cancelled. */
static int RAWBRIDGE_CALL choose_output(const RawbridgeSaveRequest *request, char *chosen,
                                        unsigned chosenSize, void *context)
{
    struct host *host = context;
    int n = snprintf(host->dc, sizeof host->dc, "%s/%s", host->folder, request->proposedName);
    if (n < 0 || (unsigned)n >= chosenSize || (size_t)n >= sizeof host->dc)
        return 0;
    memcpy(chosen, host->dc, (size_t)n + 1);
    return 1;
}

/* The point name question, when some names are not whole numbers:
 * 0 cancel, 1 keep the names, 2 renumber. */
static int RAWBRIDGE_CALL renumber(void *context)
{
    (void)context;
    return 2;
}

static int failed(const char *function)
{
    fprintf(stderr, "%s failed: %s\n", function, RawbridgeLastError());
    return 1;
}

int main(int argc, char **argv)
{
    struct host host = {0};
    char kel[4096], points[4096];
    size_t stem;
    int major, minor;
    if (argc != 3) {
        fprintf(stderr, "usage: %s JOB.raw OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    /* The library loaded has every function this program calls when it is
     * of the major version of the header and at least its minor version. */
    if (sscanf(RawbridgeVersion(), "%d.%d", &major, &minor) != 2 ||
        major != RAWBRIDGE_VERSION_MAJOR || minor < RAWBRIDGE_VERSION_MINOR) {
        fprintf(stderr,
                "the Rawbridge library is version %s; this program needs %d.%d or a later %d.x\n",
                RawbridgeVersion(), RAWBRIDGE_VERSION_MAJOR, RAWBRIDGE_VERSION_MINOR,
                RAWBRIDGE_VERSION_MAJOR);
        return 1;
    }
    host.folder = argv[2];
    RawbridgeSetDialogs(show_error, choose_output, renumber, &host);

    /* No output name: the save dialog names the file. */
    if (NikonToDCFile(argv[1], NULL) != -1)
        return failed("NikonToDCFile");
    stem = strlen(host.dc) - strlen(".dc");
    snprintf(kel, sizeof kel, "%.*s.kel", (int)stem, host.dc);
    snprintf(points, sizeof points, "%.*s.txt", (int)stem, host.dc);
    if (NikonToKELFile(argv[1], kel) != -1)
        return failed("NikonToKELFile");
    /* 1 written, 2 no usable point, 0 failed or cancelled */
    if (DCFileToNikon(host.dc, points) != 1)
        return failed("DCFileToNikon");

    printf("%s\n%s\n%s\n", host.dc, kel, points);
    RawbridgeSetDialogs(NULL, NULL, NULL, NULL);
    return 0;
}
