// Random bytes cut into random chunks must frame exactly as the literal
// reference frames them, with no crash, hang or memory fault on the way.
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
    // The last bytes of an input choose how it is cut; the rest is the stream.
    static constexpr std::array<std::size_t, 6> longest_chunks = {1, 2, 3, 8, 64, 4096};
    FuzzedDataProvider input(data, size);
    const std::size_t longest =
        longest_chunks[input.ConsumeIntegralInRange<std::size_t>(0, longest_chunks.size() - 1)];
    std::mt19937 random(input.ConsumeIntegral<std::uint32_t>());
    const std::string stream = input.ConsumeRemainingBytesAsString();

    const auto chunks = random_split(stream, random, longest);
    if (feed_and_flush<StreamFramer>(chunks) != feed_and_flush<ReferenceFramer>(chunks)) {
        std::abort();
    }
    return 0;
}
