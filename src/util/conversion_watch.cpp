/*
 * Holds a borrowed watch pointer for each thread; a new thread starts with null.
 */
#include "util/conversion_watch.h"

namespace rawbridge {

namespace {

thread_local ConversionWatch *Watch = nullptr;

} // namespace

ConversionWatch *CurrentConversionWatch()
{
    return Watch;
}

void SetConversionWatch(ConversionWatch *watch)
{
    Watch = watch;
}

} // namespace rawbridge
