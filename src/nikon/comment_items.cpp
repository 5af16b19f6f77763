/*
 * Cuts blank-separated items out of a comment as views, so the caller's text must outlive the
 * result; the label search merely supplies the start for the same cut.
 */
#include "nikon/comment_items.h"

namespace rawbridge {

std::string_view ItemAt(std::string_view text, std::size_t from, std::size_t *end)
{
    // Text with nothing but blanks left gives npos too, and so ends like a start past the end.
    std::size_t begin = from < text.size() ? text.find_first_not_of(' ', from) : text.npos;
    if (begin == std::string_view::npos) {
        if (end)
            *end = text.size();
        return {};
    }
    std::size_t stop = text.find(' ', begin);
    if (stop == std::string_view::npos)
        stop = text.size();
    if (end)
        *end = stop;
    return text.substr(begin, stop - begin);
}

std::string_view ItemAfterLabel(std::string_view text, std::string_view where,
                                std::string_view label, bool *found)
{
    std::size_t at = where.find(label);
    if (found)
        *found = at != std::string_view::npos;
    if (at == std::string_view::npos)
        return {};
    return ItemAt(text, at + label.size());
}

} // namespace rawbridge
