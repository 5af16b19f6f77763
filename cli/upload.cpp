// rawbridge upload: DC file to Nikon point upload file.
#include <cstdio>

#include "cli/options.h"
#include "rawbridge.h"

namespace rawbridge::cli {

int RunUpload(const Options &o)
{
    const std::string &input = o.Inputs.front();
    std::string output = OutputNameFor(o, input);
    short result = DCFileToNikon(input.c_str(), output.c_str());
    if (result == 1)
        return 0;
    if (result == 2) {
        std::fprintf(stderr, "rawbridge: %s: no usable point record\n", input.c_str());
        return 3;
    }
    std::fprintf(stderr, "rawbridge: %s: conversion failed\n", input.c_str());
    return 1;
}

} // namespace rawbridge::cli
