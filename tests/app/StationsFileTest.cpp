// "stations.xml", a deployment's stream addresses and support pages for deck 1's
// three stations: what it gives, what it cannot, and a station it names playing
// through the real window.

#include "app/HubCore.h"
#include "ui/windows/MainWindow.h"
#include "app/StationsFile.h"
#include "ui/main/MainComponent.h"

#include "engine/PlayerRig.h"
#include "engine/RadioRig.h"
#include "support/IcecastServer.h"
#include "support/MessageLoop.h"
#include "support/ScreenCapture.h"
#include "support/Services.h"
#include "ui/look/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
// Makes the folder but not the file, so a test can also use the path to read a file that is not
// there. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value.
juce::File stationsFile()
{
    const auto file = getStationsFile();
    EXPECT_TRUE (file.getParentDirectory().createDirectory());
    return file;
}

void writeStations (const std::string& bytes)
{
    // The stream is a temporary and closes at the end of this statement, so the size checked next
    // is that of the finished file. Binary mode keeps the bytes exact.
    std::ofstream (stationsFile().getFullPathName().toStdString(), std::ios::binary | std::ios::trunc) << bytes;
    // Catches a write that failed or fell short, which would otherwise look like a fault in the
    // reader.
    ASSERT_EQ (getStationsFile().getSize(), static_cast<juce::int64> (bytes.size()));
}

// The rows go in unescaped, so a case can carry broken markup or stray bytes to the parser.
std::string stations (const std::string& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TarnWickHubStations>\n" + rows + "</TarnWickHubStations>\n";
}

void expectBuiltInRow (const StationTable& got, int row)
{
    // A table made without a file holds the built-in stations, so the expected values come from
    // the program and are not repeated here.
    const StationTable builtIn;
    // Puts the row into the failure message, as the same four checks run for several rows.
    SCOPED_TRACE (row);
    EXPECT_EQ (got.stationAt (row).streamUrl, builtIn.stationAt (row).streamUrl);
    EXPECT_EQ (got.stationAt (row).supportPage, builtIn.stationAt (row).supportPage);
    EXPECT_EQ (got.stationAt (row).name, builtIn.stationAt (row).name);
    EXPECT_EQ (got.stationAt (row).ticker, builtIn.stationAt (row).ticker);
}
}   // namespace

TEST (StationsFile, NamedStationsTakeTheirAddressesAndTheRestStayBuiltIn)
{
    const StationTable builtIn;
    // The folder exists now, but the file does not; that is the normal state and must not count as
    // a problem.
    EXPECT_TRUE (readStationsFile (stationsFile()).problems.isEmpty()) << "no file: nothing to say";
    expectBuiltInRow (readStationsFile (stationsFile()).stations, 0);

    // Station 2 left out; station 3 gives its page alone; the names and tickers
    // in the file are not the file's to change.
    writeStations (stations ("  <Station number=\"1\" stream=\" https://one.example/live.mp3 \" support=\"https://one.example/give\""
                             " name=\"Other\" ticker=\"Other\"/>\n"
                             "  <Station number=\"3\" support=\"HTTP://three.example/donate/caf\xc3\xa9/cafe\xcc\x81\"/>\n"));
    const auto read = readStationsFile (getStationsFile());
    EXPECT_TRUE (read.problems.isEmpty()) << read.problems.joinIntoString ("\n");
    const auto& one = read.stations.stationAt (0);
    // The address was written with a space at each end, which the reader trims.
    EXPECT_EQ (one.streamUrl, "https://one.example/live.mp3");
    EXPECT_EQ (one.supportPage, "https://one.example/give");
    // The row said "Other" for both name and ticker, yet the built-in ones stay, and ignoring them
    // is not reported as a problem.
    EXPECT_EQ (one.name, "Alpha Boys School Radio");
    EXPECT_EQ (one.ticker, builtIn.stationAt (0).ticker);
    // Rows count from 0 and station numbers from 1, so this is station 2, which the file leaves
    // out.
    expectBuiltInRow (read.stations, 1);
    // The scheme is accepted in capitals and kept as written. fromUTF8 is needed because the
    // literal holds bytes beyond ASCII.
    EXPECT_EQ (read.stations.stationAt (2).supportPage, juce::String::fromUTF8 ("HTTP://three.example/donate/caf\xc3\xa9/cafe\xcc\x81"))
        << "letters beyond ASCII, and a mark on a letter, are seen";
    // The two addresses are taken one by one: giving only the page leaves the stream built in.
    EXPECT_EQ (read.stations.stationAt (2).streamUrl, builtIn.stationAt (2).streamUrl);
    EXPECT_EQ (read.stations.stationAt (2).name, "Scratch Radio");
}

// Whatever is in the file, the program starts with the built-in stations where
// the file cannot be used, says what it left out, and leaves the file as it was.
TEST (StationsFile, HostileFilesAndValuesKeepTheBuiltInStationsAndSaySo)
{
    // A correct row for station 2 that goes into most cases as a probe. Whether it takes effect
    // tells a file refused as a whole from one that loses only its bad rows.
    const std::string good = "<Station number=\"2\" stream=\"http://two.example/s\"/>";
    // 70 x 1024 is 71680 bytes, which puts the file over 65536 by the padding alone. It sits in a
    // comment, so size is the only thing wrong with that file.
    const std::string pad (70 * 1024, 'x');
    struct Case
    {
        const char* what;
        std::string bytes;
        // False where the whole file is refused, true where the probe row must still be used.
        bool rowTwoTaken;
    };
    // The first eight cases spoil the whole file, the others a single row or address. "truncated"
    // keeps 60 bytes: 39 for the declaration line and 21 for the opening root tag, so no row is
    // left. "UTF-16" passes its length of 10, as the string would otherwise end at its first zero
    // byte. Station numbers must be written exactly, so "01" is refused although it equals 1. In
    // the last case the first row for station 2 wins and the second is reported.
    const Case cases[] = {
        { "empty", "", false },
        { "not XML", "radio radio radio", false },
        { "truncated", stations (good).substr (0, 60), false },
        { "over 64 KiB", stations (good + "<!--" + pad + "-->"), false },
        { "an external entity", "<!DOCTYPE s [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + stations (good), false },
        { "nested too deep", stations ("<a><b><c><d>" + good + "</d></c></b></a>"), false },
        { "another root", "<TarnWickHubSettings>" + good + "</TarnWickHubSettings>", false },
        { "UTF-16", std::string ("\xff\xfe<\0S\0/\0>\0", 10), false },
        { "a number that is no station", stations ("<Station number=\"0\" stream=\"http://a.example/\"/>"
                                                   "<Station number=\"4\" stream=\"http://a.example/\"/>"
                                                   "<Station number=\"01\" stream=\"http://a.example/\"/>"
                                                   "<Station stream=\"http://a.example/\"/>"
                                                   + good),
          true },
        { "a file address", stations ("<Station number=\"1\" stream=\"file:///etc/passwd\"/>" + good), true },
        { "a script page", stations ("<Station number=\"1\" support=\"javascript:alert(1)\"/>" + good), true },
        { "a line break into the request", stations ("<Station number=\"1\" stream=\"http://a.example/&#13;&#10;X: y\"/>" + good), true },
        { "an address of nothing", stations ("<Station number=\"1\" stream=\"http://\"/>" + good), true },
        { "an endless address", stations ("<Station number=\"1\" stream=\"http://a.example/" + std::string (3000, 'a') + "\"/>" + good), true },
        { "a C1 line end in an address", stations ("<Station number=\"1\" stream=\"http://a.example/\xc2\x85X-Header:y\"/>" + good), true },
        { "a C1 control in a page", stations ("<Station number=\"1\" support=\"http://a.example/&#x9b;x\"/>" + good), true },
        { "a line separator in an address", stations ("<Station number=\"1\" stream=\"http://a.example/\xe2\x80\xa8X-Header:y\"/>" + good), true },
        { "a paragraph separator in a page", stations ("<Station number=\"1\" support=\"http://a.example/&#x2029;\"/>" + good), true },
        { "an address turned around", stations ("<Station number=\"1\" support=\"http://a.example/&#x202e;moc.evig\"/>" + good), true },
        // Characters that show as nothing: formats, fillers, joiners, tags, and a
        // mark sitting on no letter.
        { "an Arabic letter mark", stations ("<Station number=\"1\" stream=\"http://a.example/\xd8\x9cx\"/>" + good), true },
        { "a soft hyphen", stations ("<Station number=\"1\" stream=\"http://a.exam\xc2\xadple/\"/>" + good), true },
        { "a grapheme joiner", stations ("<Station number=\"1\" support=\"http://a.example/\xcd\x8fx\"/>" + good), true },
        { "a Mongolian vowel separator", stations ("<Station number=\"1\" stream=\"http://a.example/\xe1\xa0\x8e\"/>" + good), true },
        { "an annotation anchor", stations ("<Station number=\"1\" stream=\"http://a.example/&#xFFF9;x\"/>" + good), true },
        { "a language tag", stations ("<Station number=\"1\" support=\"http://a.example/\xf3\xa0\x80\x81\"/>" + good), true },
        { "a Hangul filler", stations ("<Station number=\"1\" stream=\"http://a\xe3\x85\xa4.example/\"/>" + good), true },
        { "a combining mark leading the host", stations ("<Station number=\"1\" stream=\"http://\xcc\x81"
                                                         "a.example/\"/>"
                                                         + good),
          true },
        { "a second row for a station", stations (good + "<Station number=\"2\" stream=\"http://other.example/s\"/>"), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeStations (c.bytes);
        const auto read = readStationsFile (getStationsFile());
        // Something is reported in every case, including those where the probe row is used.
        EXPECT_FALSE (read.problems.isEmpty());
        // Bad values are aimed at station 1 and no row names station 3, so both must equal the
        // built-in ones whatever happens to station 2.
        expectBuiltInRow (read.stations, 0);
        expectBuiltInRow (read.stations, 2);
        if (c.rowTwoTaken)
            EXPECT_EQ (read.stations.stationAt (1).streamUrl, "http://two.example/s");
        else
            expectBuiltInRow (read.stations, 1);

        // The file is read back raw and compared with its length, so zero bytes count too. Unlike
        // a refused settings file, this one is neither moved nor rewritten.
        juce::MemoryBlock after;
        ASSERT_TRUE (getStationsFile().loadFileAsData (after));
        EXPECT_EQ (std::string (static_cast<const char*> (after.getData()), after.getSize()), c.bytes);
    }

    // The last case of the loop left a file here, which has to go before a folder can take its
    // name.
    ASSERT_TRUE (getStationsFile().deleteFile());
    ASSERT_TRUE (getStationsFile().createDirectory());   // a folder in its place
    EXPECT_FALSE (readStationsFile (getStationsFile()).problems.isEmpty());
    // Goes through loadStations, the call that also supplies the window's stations in the next
    // test, so start-up is shown to survive the folder.
    expectBuiltInRow (loadStations(), 0);
    EXPECT_TRUE (getStationsFile().isDirectory());
}

// The real window reads the file at start: a stations file naming the loopback
// icecast server makes the first station of the RADIO menu play it, under its
// own name, with LIVE on deck 1 once the stream plays.
TEST (StationsFile, AFileNamingALoopbackServerMakesStationOnePlay)
{
    TWH_REQUIRE_DISPLAY();
    TWH_REQUIRE_ICECAST();
    // Declared before the source that feeds it, so the source is destroyed first and the server is
    // there until then.
    test::IcecastServer server;
    ASSERT_EQ (server.whyNotRunning(), "");
    test::FfmpegSource source (server, "/utf8.mp3");
    // Without this wait the station could be picked before the stream exists on the server.
    ASSERT_TRUE (server.waitForMount ("/utf8.mp3"));
    // The server picks the port, so both addresses are put together at run time.
    const auto page = "http://127.0.0.1:" + std::to_string (server.port()) + "/support";
    // Has to be on disk before loadStations runs below, because the table is handed to the core
    // when that is built.
    writeStations (stations ("<Station number=\"1\" stream=\"" + server.url ("/utf8.mp3") + "\" support=\"" + page + "\"/>"));

    const test::DisplayTurn turn;
    // The core is declared before the window that receives it, so it also outlives the window if
    // an ASSERT leaves the test early.
    HubCore core (loadStations());
    auto window = std::make_unique<MainWindow> ("Tarn Wick", core);
    auto& main = *window->getMainComponent();
    constexpr double deviceRate = 48000.0;
    // The test sets by hand what the radio needs to know of an output device: the rate to deliver
    // at, and that the decoder may be used.
    main.engine.radio.setDeviceSampleRate (deviceRate);
    main.engine.radio.decoderReady = StreamDecoder::initialiseNetworking();   // the device's start would set it
    ASSERT_TRUE (main.engine.radio.decoderReady.load());

    // Result 1 is the first station of the menu. Going through the menu handler covers the path
    // from the file through the core's table to the radio.
    main.menus.pickers.handleRadioMenuResult (1);
    EXPECT_EQ (main.engine.radio.getStationName(), "Alpha Boys School Radio");
    // The name checked above is built in while this page comes from the file, so the two together
    // show a station merged from both sources.
    EXPECT_EQ (main.engine.radio.getSupportPage(), juce::String (page));
    // Samples are read only once the radio reports itself buffered; if that never happens, its
    // display text goes into the failure message.
    ASSERT_TRUE (test::waitFor ([&] { return main.engine.radio.buffered.load(); }, 10000)) << main.engine.radio.getDisplayText();

    // What deck 1 plays: icecast's burst first (the decoder locks on), then the source's tone.
    const auto burst = static_cast<int> (deviceRate / 2), measured = 2 * static_cast<int> (deviceRate);
    // Asks for 24000 samples to pass over and 96000 to measure, 120000 in all, or two and a half
    // seconds at 48 kHz.
    const auto heard = test::readBuffered (main.engine.radio, burst + measured, 1000);
    ASSERT_EQ (heard.getNumSamples(), burst + measured);
    // Measuring starts after the first 24000 samples. The narrow tolerance also checks the playing
    // speed: 44.1 kHz audio sent out at 48 kHz without conversion would come out near 1088 Hz.
    EXPECT_NEAR (test::measureFrequencyHz (heard, burst, measured, deviceRate), 1000.0, 2.0);

    auto& display = *main.deck1Panel->waveformDisplay;
    // "Loopback FM" is not in the stations file, so seeing it shows that the display takes its
    // text from the running stream.
    EXPECT_TRUE (test::runMessageLoopUntil ([&] { return display.getRadioText() == "Loopback FM"; }, 3000))
        << display.getRadioText();
    EXPECT_TRUE (display.showsLive());
    // The button names the station by its built-in name, not by the name that the stream gives.
    EXPECT_EQ (display.getSupportButtonText(), "Support Alpha Boys School Radio");
    // The radio is stopped while the window and its components still exist; only then is the
    // window destroyed, ahead of the core.
    main.stopRadio();
    window.reset();
}
