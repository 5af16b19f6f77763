// Work shared out in chunks over a few threads of the calling function, every
// one of them joined before that function returns.
// What it buys (build/bench/convert_bench, 1,000,000 typical lines): the read
// and split of the job 15 ms against 50 ms in one pass (BM_LoadLines), its
// line index 7 ms against 28 ms (BM_LineIndex); the conversions wait for
// both, and DC and KEL are above 3 times the I/O floor even with them.
#pragma once

#include <cstddef>
#include <functional>

namespace rawbridge {

// How many chunks a job of size units is worth: one below threshold (a
// small job stays on the calling thread), else one for each hardware
// thread, at most eight.
std::size_t ChunkCountFor(std::size_t size, std::size_t threshold);

// Runs work(i) for every i below count: chunk 0 on the calling thread, each
// other one on a thread of its own, all of them joined before it returns. A
// thread that cannot be started leaves its chunk to the calling thread. The
// first exception that a chunk throws is thrown again here once every chunk
// is done. The chunks touch no floating point, no failure reason and no
// dialog.
void RunChunks(std::size_t count, const std::function<void(std::size_t)> &work);

} // namespace rawbridge
