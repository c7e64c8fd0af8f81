// The report of a war in the client: a grey notice when the war ends by its
// line or by a packet, said in place of "War ended", and told to a player
// away from the window.
#include <gtest/gtest.h>

#include "app/announcer.h"
#include "game/game_client_fixture.h"

namespace {

class WarReports : public GameClientFixture {
  protected:
    std::string said() const { return client->announcer->said(); }
};

TEST_F(WarReports, AWarEndedByItsLineSaysWhatItBrought) {
    send_packet("KILLS:10|DEATHS:2|CREDITS:5000");
    client->process_line("WAR HAS BEGUN!");
    EXPECT_EQ(said(), "War started");
    send_packet("KILLS:12");
    client->process_line("Kills: 13  Deaths: 3");
    send_packet("CREDITS:6200");
    now += 754.5;
    client->process_line("Red wins the war!");
    const std::string report = "War over after 12:34: 3 kills, 1 death, +1,200 credits";
    EXPECT_NE(shown().find("Red wins the war!\n<debug>[" + report + "]\n"), std::string::npos)
        << shown();
    EXPECT_EQ(said(), report);
    EXPECT_EQ(text_of("war_label"), "Status: Peace");
}

// A packet that turns the status from "Active" ends the war as the line
// does; what the panel never learned is left out.
TEST_F(WarReports, AWarEndedByAPacketWithNothingLearned) {
    client->process_line("A team war is about to begin!");
    now += 65;
    send_packet("WARSTATUS:Peace|HP:30");
    EXPECT_NE(shown().find("<debug>[War over after 1:05]\n"), std::string::npos) << shown();
    EXPECT_EQ(said(), "War over after 1:05");
    send_packet("WARSTATUS:Peace");
    client->process_line("The war is over!");
    EXPECT_EQ(shown().find("War over", shown().find("War over") + 1), std::string::npos)
        << "one war, one report: " << shown();
}

// Begun by a packet, the war has no clock on the panel, and no length.
TEST_F(WarReports, AWarBegunByAPacketHasNoLength) {
    send_packet("DEATHS:4|WARSTATUS:Active");
    send_packet("DEATHS:5");
    now += 300;
    client->process_line("The war is over!");
    EXPECT_NE(shown().find("<debug>[War over: 1 death]\n"), std::string::npos) << shown();
}

TEST_F(WarReports, AWarThatNeverStartedHasNoReport) {
    send_packet("KILLS:3|WARSTATUS:Peace");
    client->process_line("The war is over!");
    client->process_line("Blue wins the war!");
    EXPECT_EQ(shown().find("War over"), std::string::npos) << shown();
}

// Within one poll pass, as the client hears a server: a war that starts and
// ends in it is still reported, and a repeated status after the end leaves
// the report to be said. What is said goes on to the away notifier (the
// desktop's alerts are tested on a real X server).
TEST_F(WarReports, SaidOnceAPassAndHandedToTheAwayNotifier) {
    std::vector<Said> heard;
    const auto to_away = client->announcer->on_said;
    client->announcer->on_said = [&](const Said& said) {
        heard.push_back(said);
        to_away(said);
    };
    {
        const Announcer::Batch pass(*client->announcer);
        client->process_line("WAR HAS BEGUN!");
        now += 2;
        client->process_line("The war is over!");
        send_packet("WARSTATUS:Peace");
    }
    EXPECT_EQ(said(), "War over after 0:02");
    EXPECT_EQ(heard, (std::vector<Said>{{AnnouncementTopic::war, "War over after 0:02"}}));
}

}  // namespace
