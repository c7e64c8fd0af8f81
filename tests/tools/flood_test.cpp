/*
 * Checks generated flood text for its line count, its mix of packets, prompts and colour, and its
 * go-ahead marks. whole_flood drains a flood chunk by chunk, checking each piece, and the tests
 * count in the joined text.
 */
#include "practice_server/flood.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tools/practice_text.h"

namespace practice {

namespace {

// The loop ends only because each chunk uses up some lines; once drained, the flood must give
// empty text.
std::string whole_flood(std::uint64_t lines, std::size_t chunk) {
    FloodText flood(lines);
    std::string all;
    while (!flood.done()) {
        const std::string piece = flood.next_chunk(chunk);
        EXPECT_FALSE(piece.empty());
        EXPECT_EQ(piece.back(), '\n') << "chunks hold whole lines";
        all += piece;
    }
    EXPECT_EQ(flood.next_chunk(chunk), "");
    return all;
}

TEST(FloodText, SendsExactlyTheLinesAskedForWithPacketsAndPromptsMixedIn) {
    const std::string text = whole_flood(1000, 4096);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1000);
    std::size_t packets = 0;
    for (auto at = text.find(practice_text::packet_start); at != std::string::npos;
         at = text.find(practice_text::packet_start, at + 1)) {
        ++packets;
    }
    EXPECT_EQ(packets, 100U);
    std::size_t prompts = 0;
    for (const std::string& line : practice_text::lines(text)) {
        prompts += RE2::PartialMatch(line, practice_text::prompt_pattern()) ? 1 : 0;
    }
    EXPECT_EQ(prompts, 40U);
    EXPECT_NE(text.find("\x1b[31m[1] "), std::string::npos) << "coloured game text";
    // Without go-aheads the text is plain ASCII, so no telnet command bytes can be in it.
    EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

TEST(FloodText, ChunkSizeDoesNotChangeTheText) {
    // A limit of one byte still yields whole lines, so a chunk may be longer than its limit.
    EXPECT_EQ(whole_flood(300, 1), whole_flood(300, 1 << 20));
}

TEST(FloodText, GoAheadFollowsEveryTenthLineWhenAskedFor) {
    FloodText flood(1000, true);
    const std::string text = flood.next_chunk(std::size_t{1} << 20);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1000);
    std::size_t go_aheads = 0;
    // Starting the match at the line end counts only marks that directly follow a line: 1000 / 10
    // = 100.
    for (auto at = text.find("\n\xff\xf9"); at != std::string::npos;
         at = text.find("\n\xff\xf9", at + 1)) {
        ++go_aheads;
    }
    EXPECT_EQ(go_aheads, 100U);
    EXPECT_TRUE(text.ends_with("\xff\xf9"));
}

TEST(FloodText, NoLinesIsDoneAtOnce) {
    EXPECT_TRUE(FloodText(0).done());
}

}  // namespace

}  // namespace practice
