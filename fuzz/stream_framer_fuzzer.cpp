// Random bytes cut into random chunks, with random quiet spells and commands
// sent between them, must frame exactly as the literal reference frames them
// (and find the same ends of the quiet spells), with no crash, hang or memory
// fault on the way.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "net/chunk_splits.h"
#include "net/reference_framer.h"
#include "net/stream_framer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first bytes of an input choose how it is cut, where the stream
    // pauses and the player sends, and how much text may be held; the rest
    // is the stream.
    static constexpr std::array<std::size_t, 6> longest_chunks = {1, 2, 3, 8, 64, 4096};
    static constexpr std::array<std::size_t, 3> held_limits = {16, 100,
                                                               StreamFramer::default_held_limit};
    FuzzedDataProvider input(data, size);
    const std::size_t longest =
        longest_chunks[input.ConsumeIntegralInRange<std::size_t>(0, longest_chunks.size() - 1)];
    const std::size_t held_limit =
        held_limits[input.ConsumeIntegralInRange<std::size_t>(0, held_limits.size() - 1)];
    std::mt19937 random(input.ConsumeIntegral<std::uint32_t>());
    const std::string stream = input.ConsumeRemainingBytesAsString();

    const auto chunks = with_random_pauses(random_split(stream, random, longest), random);
    if (feed_timed_and_flush<StreamFramer>(chunks, held_limit) !=
        feed_timed_and_flush<ReferenceFramer>(chunks, held_limit)) {
        std::abort();
    }
    return 0;
}
