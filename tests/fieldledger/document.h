// A FieldLedger document over memory, for tests that look at its lines.
#pragma once

#include <string>
#include <vector>

#include "formats/fieldledger/field_ledger_file.h"
#include "util/line_sink.h"

namespace rawbridge::test {

struct MemoryDocument {
    explicit MemoryDocument(double productVersion = 1100.0)
        : doc(sink, "Tallyhand", productVersion == 1130.0 ? 4.0 : 0.0, productVersion)
    {
    }
    MemoryLineSink sink;
    TFieldLedgerFile doc;
    // Every line written so far, each followed by CR LF.
    std::string Text() const { return sink.Text(); }
    // The lines from the first that equals `from` to the first after it that
    // equals `to`, both included; empty when either is missing.
    std::vector<std::string> Block(const std::string &from, const std::string &to) const
    {
        std::vector<std::string> block;
        bool in = false;
        for (const std::string &line : sink.Lines) {
            if (!in && line == from)
                in = true;
            if (in)
                block.push_back(line);
            if (in && line == to && block.size() > 1)
                return block;
        }
        return {};
    }
};

} // namespace rawbridge::test
