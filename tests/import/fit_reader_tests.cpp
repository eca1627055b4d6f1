// Tests of the FIT reader over files the tests' encoder writes.
#include "import/fit_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/fit_encoder.h"
#include "import/fit_samples.h"

namespace sm {
namespace {

using testing::FitEncoder;
using testing::FitField;
using testing::fitTime;
using testing::kSampleStartUnix;

using Bytes = std::vector<uint8_t>;

// The view holds the characters alone, so no terminating zero gets into the bytes and into a CRC
// taken over them.
Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// A file of one session with the fields given, after a record at the sample's start when
// `recordCentimetres` is given.
Bytes sessionFit(std::vector<FitField> fields, std::initializer_list<uint64_t> values,
                 std::optional<uint32_t> recordCentimetres = std::nullopt) {
    FitEncoder fit;
    // The record uses local type 0 and lies exactly at the sample's start. A session that starts
    // there includes it; one that starts 10 seconds later does not, which is how the table below
    // tests a record outside the session.
    if (recordCentimetres) {
        fit.define(0, 20, {{253}, {5}});
        fit.data(0, {fitTime(kSampleStartUnix), *recordCentimetres});
    }
    // The caller's values must follow the order of the fields, one for each, because the encoder
    // pairs them by position.
    fit.define(1, 18, std::move(fields));
    fit.data(1, values);
    return fit.finish();
}

TEST(FitCrc, agreesWithTheBitwiseCrc) {
    EXPECT_EQ(fitCrc(bytesOf("123456789")), 0xBB3D);  // the CRC-16 check value
    const Bytes file = testing::watchFit(false);
    // The check value covers nine bytes only. This compares the two ways of working out the CRC
    // over a whole file, its own closing CRC included.
    EXPECT_EQ(fitCrc(file), testing::bitwiseCrc(file));
    const std::span<const uint8_t> all(file);
    // The second argument is the CRC so far: going over the first 7 bytes and then carrying on
    // with the rest must equal one pass over everything.
    EXPECT_EQ(fitCrc(all.subspan(7), fitCrc(all.first(7))), fitCrc(all));
}

// Each refused case breaks one thing: the size byte at index 0 must be 12 or 14, the signature's
// letters are matched by case (index 9 holds the F), and 11 bytes are one short of the smaller
// header. The accepted header of 12 comes from an encoder with no records, so this check does not
// ask for any content.
TEST(LooksLikeFit, checksHeaderSizeAndSignature) {
    const Bytes plain = testing::plainRunFit();
    const struct {
        const char* name;
        Bytes bytes;
        bool expected;
    } cases[] = {
        {"header of 14", plain, true},
        {"header of 12",
         [] {
             FitEncoder fit;
             return fit.finish(12);
         }(),
         true},
        {"header of 13",
         [&] {
             Bytes bytes = plain;
             bytes[0] = 13;
             return bytes;
         }(),
         false},
        {"no signature",
         [&] {
             Bytes bytes = plain;
             bytes[9] = 'f';
             return bytes;
         }(),
         false},
        {"header cut", Bytes(plain.begin(), plain.begin() + 11), false},
        {"xml", bytesOf("<?xml version=\"1.0\"?><gpx version=\"1.1\"></gpx>"), false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(looksLikeFit(c.bytes), c.expected) << c.name;
    }
}

// The sample writes 2730000 ms and 999400 cm, which the reader turns into 2730.0 s and 9994.0 m. A
// file's only session has an empty `where`; names such as "session 1" appear once there are
// several.
TEST(ReadFit, plainRun) {
    const ActivityFile file = readFit(testing::plainRunFit());
    ASSERT_EQ(file.fault, "");
    ASSERT_EQ(file.activities.size(), 1U);
    const Activity& run = file.activities[0];
    EXPECT_EQ(run.where, "");
    EXPECT_EQ(run.startUtc, kSampleStartUnix);
    EXPECT_EQ(run.seconds, 2730.0);
    EXPECT_EQ(run.meters, 9994.0);
    EXPECT_EQ(run.fault, "");
}

TEST(ReadFit, headersWithAndWithoutTheirCrc) {
    FitEncoder fit;
    fit.define(0, 18, {{2}, {8}, {9}});
    fit.data(0, {fitTime(kSampleStartUnix), 1000, 100});
    // The encoder keeps its records after `finish`, which is const, so one encoder gives all three
    // files and only the header differs. There is no pair of 12 and true, as a header of 12 bytes
    // ends before the place of the CRC.
    for (const auto& [size, crc] : {std::pair{12, false}, {14, false}, {14, true}}) {
        const ActivityFile file = readFit(fit.finish(static_cast<uint8_t>(size), crc));
        EXPECT_EQ(file.fault, "") << size << " " << crc;
        EXPECT_EQ(file.activities.size(), 1U) << size << " " << crc;
    }
}

// Compressed times that roll over, developer fields to skip, and distances from the records
// inside each session's time, the same in either byte order.
TEST(ReadFit, watchFileInEitherByteOrder) {
    // Records come every 10 seconds, 25 m apart. The first session covers seconds 0 to 60, so its
    // last record is the sixth, at 150 m. The second starts at 70 and has a timer time of 50
    // seconds, so it reaches second 120 and the twelfth record, at 300 m.
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const ActivityFile file = readFit(testing::watchFit(bigEndian));
        ASSERT_EQ(file.fault, "");
        ASSERT_EQ(file.activities.size(), 2U);
        const Activity& first = file.activities[0];
        EXPECT_EQ(first.where, "session 1");
        EXPECT_EQ(first.startUtc, kSampleStartUnix);
        EXPECT_EQ(first.seconds, 60.0);
        EXPECT_EQ(first.meters, 150.0);
        const Activity& second = file.activities[1];
        EXPECT_EQ(second.where, "session 2");
        EXPECT_EQ(second.startUtc, kSampleStartUnix + 70);
        EXPECT_EQ(second.seconds, 50.0);
        EXPECT_EQ(second.meters, 300.0);
    }
}

TEST(ReadFit, invalidValuesAreNotGiven) {
    const uint32_t start = fitTime(kSampleStartUnix);
    const struct {
        const char* name;
        Bytes bytes;
        std::optional<int64_t> startUtc;
        std::optional<double> seconds;
        std::optional<double> meters;
    } cases[] = {
        {"all invalid",
         sessionFit({{2}, {8}, {9}},
                    {testing::kFitInvalid32, testing::kFitInvalid32, testing::kFitInvalid32}),
         std::nullopt, std::nullopt, std::nullopt},
        {"time since the device started", sessionFit({{2}, {8}, {9}}, {5000, 1000, 100}),
         std::nullopt, 1.0, 1.0},
        {"uint32z zero", sessionFit({{2}, {8}, {9, 4, testing::kFitUint32z}}, {start, 1000, 0}),
         kSampleStartUnix, 1.0, std::nullopt},
        {"negative sint32",
         sessionFit({{2}, {8}, {9, 4, testing::kFitSint32}}, {start, 1000, 0xFFFFFFFB}),
         kSampleStartUnix, 1.0, std::nullopt},
        {"a float", sessionFit({{2}, {8, 4, testing::kFitFloat32}, {9}}, {start, 0x447A0000, 100}),
         kSampleStartUnix, std::nullopt, 1.0},
        {"an array", sessionFit({{2}, {8, 8, testing::kFitUint32}, {9}}, {start, 1000, 100}),
         kSampleStartUnix, std::nullopt, 1.0},
        {"a narrower type", sessionFit({{2}, {8}, {9, 2, testing::kFitUint16}}, {start, 1000, 500}),
         kSampleStartUnix, 1.0, 5.0},
        {"invalid uint16",
         sessionFit({{2}, {8}, {9, 2, testing::kFitUint16}}, {start, 1000, 0xFFFF}),
         kSampleStartUnix, 1.0, std::nullopt},
        {"distance from the record",
         sessionFit({{2}, {8}, {9}}, {start, 1000, testing::kFitInvalid32}, 700), kSampleStartUnix,
         1.0, 7.0},
        {"a record before the start",
         sessionFit({{2}, {8}, {9}}, {start + 10, 1000, testing::kFitInvalid32}, 700),
         kSampleStartUnix + 10, 1.0, std::nullopt},
        // Files saved again by other programs: the elapsed time stands in for the timer's.
        {"a timer time of 0", sessionFit({{2}, {7}, {8}, {9}}, {start, 588000, 0, 100}),
         kSampleStartUnix, 588.0, 1.0},
        {"no timer time", sessionFit({{2}, {7}, {9}}, {start, 1441000, 100}), kSampleStartUnix,
         1441.0, 1.0},
        {"the timer time before the elapsed",
         sessionFit({{2}, {7}, {8}, {9}}, {start, 3118000, 3000000, 100}), kSampleStartUnix, 3000.0,
         1.0},
    };
    for (const auto& c : cases) {
        const ActivityFile file = readFit(c.bytes);
        ASSERT_EQ(file.fault, "") << c.name;
        // A missing value must not drop the session. Stopping here also keeps the lines below from
        // indexing an empty list.
        ASSERT_EQ(file.activities.size(), 1U) << c.name;
        EXPECT_EQ(file.activities[0].startUtc, c.startUtc) << c.name;
        EXPECT_EQ(file.activities[0].seconds, c.seconds) << c.name;
        EXPECT_EQ(file.activities[0].meters, c.meters) << c.name;
    }
}

TEST(ReadFit, chainedFilesAreReadPartByPart) {
    Bytes chain = testing::plainRunFit();
    const Bytes second = testing::plainRunFit(kSampleStartUnix + 86400);
    // A chain is plain joining: each part brings its own header and closing CRC, and nothing is
    // written between them. Sessions are numbered through the whole chain, so the second part's
    // only session is "session 2".
    chain.insert(chain.end(), second.begin(), second.end());
    const ActivityFile file = readFit(chain);
    ASSERT_EQ(file.fault, "");
    ASSERT_EQ(file.activities.size(), 2U);
    EXPECT_EQ(file.activities[0].where, "session 1");
    EXPECT_EQ(file.activities[0].startUtc, kSampleStartUnix);
    EXPECT_EQ(file.activities[1].where, "session 2");
    EXPECT_EQ(file.activities[1].startUtc, kSampleStartUnix + 86400);

    // Each part defines its own messages.
    FitEncoder next;
    // The plain run defines local type 1 as its session. A reader that kept definitions from one
    // part to the next would accept this message, so the fault below shows that they are dropped.
    next.data(1, {});
    // Cutting off the second part leaves the valid first one, and the undefined message then
    // stands in the part that follows it.
    chain.resize(chain.size() - second.size());
    const Bytes undefined = next.finish();
    chain.insert(chain.end(), undefined.begin(), undefined.end());
    EXPECT_EQ(readFit(chain).fault, "FIT file uses a message it does not define");
}

// One session as the distance table below writes it: times in seconds from the sample's
// start, each left out when not given.
struct SessionTimes {
    // The table fills this struct by position: start, end, timer, distance. The session message is
    // written in another order, with the end first, so a change here must be matched in
    // `recordsAndSessions`.
    std::optional<int> start;
    std::optional<int> end;  // the session message's own timestamp
    // Milliseconds, unlike the two times above: 100500 is 100.5 seconds.
    std::optional<uint32_t> timerMs;
    std::optional<uint32_t> centimetres;
};

// Records (a second from the sample's start, centimetres) in the order given, then sessions.
Bytes recordsAndSessions(const std::vector<std::pair<int, uint32_t>>& records,
                         const std::vector<SessionTimes>& sessions) {
    const uint32_t start = fitTime(kSampleStartUnix);
    // An offset left out becomes the invalid marker, which the reader takes as no value. The sum
    // is made in signed 64 bits, so an offset of -1 gives the second before the sample's start.
    const auto at = [start](std::optional<int> offset) -> uint64_t {
        return offset ? static_cast<uint64_t>(int64_t{start} + *offset) : testing::kFitInvalid32;
    };
    FitEncoder fit;
    fit.define(0, 20, {{253}, {5}});
    // The records are not sorted, because which one comes last in the file is part of what the
    // table tests.
    for (const auto& [second, centimetres] : records) {
        fit.data(0, {at(second), centimetres});
    }
    fit.define(1, 18, {{253}, {2}, {8}, {9}});
    for (const SessionTimes& session : sessions) {
        fit.data(1, {at(session.end), at(session.start),
                     session.timerMs.value_or(testing::kFitInvalid32),
                     session.centimetres.value_or(testing::kFitInvalid32)});
    }
    return fit.finish();
}

// A session without a distance of its own takes that of the last record, in the file's order,
// whose time is inside the session's, its start and end included, however sessions overlap.
TEST(ReadFit, eachSessionTakesTheLastRecordInsideItsTime) {
    using Meters = std::vector<std::optional<double>>;
    // Distances are in centimetres in the input and metres in the result. In the overlapping case
    // the session from 0 to 100 ends on the record at 60 and gets 6.0, while the one from 50 to
    // 150 gets 12.0 from the record at 120. A missing start or end leaves that side open, so with
    // neither, the last record of the file counts. A timer time of 100.5 seconds puts the end at
    // 101: the record there counts and the one at 102 does not.
    const struct {
        const char* name;
        std::vector<std::pair<int, uint32_t>> records;
        std::vector<SessionTimes> sessions;
        Meters meters;
    } cases[] = {
        {"overlapping sessions",
         {{40, 400}, {60, 600}, {120, 1200}},
         {{0, 100, {}, {}}, {50, 150, {}, {}}},
         {6.0, 12.0}},
        {"the last in the file, not in time", {{50, 500}, {10, 100}}, {{0, 100, {}, {}}}, {1.0}},
        {"the start and the end are inside",
         {{-1, 1}, {0, 200}, {100, 300}, {101, 9900}},
         {{0, 100, {}, {}}, {101, {}, {}, {}}, {{}, -1, {}, {}}, {1, 99, {}, {}}},
         {3.0, 99.0, 0.01, std::nullopt}},
        {"an end after the timer time, rounded up",
         {{100, 300}, {101, 400}, {102, 500}},
         {{0, {}, 100500, {}}},
         {4.0}},
        {"a start after the end", {{75, 100}}, {{100, 50, {}, {}}}, {std::nullopt}},
        {"neither start nor end", {{5, 100}, {3, 200}}, {{{}, {}, {}, {}}}, {2.0}},
        {"a distance of its own beside none",
         {{50, 700}},
         {{0, 100, {}, 5000}, {0, 100, {}, {}}},
         {50.0, 7.0}},
        {"no records", {}, {{0, 100, {}, {}}, {{}, {}, {}, {}}}, {std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) {
        const ActivityFile file = readFit(recordsAndSessions(c.records, c.sessions));
        ASSERT_EQ(file.fault, "") << c.name;
        // The loop below indexes both lists by the same number, so their sizes must agree first.
        ASSERT_EQ(file.activities.size(), c.meters.size()) << c.name;
        for (std::size_t i = 0; i < c.meters.size(); ++i) {
            EXPECT_EQ(file.activities[i].meters, c.meters[i]) << c.name << ", session " << i + 1;
        }
    }
}

// Files built to make the reader work hard or keep much: more than a real activity's sessions
// refuse the file, and a file at the limit reads each session's distance from the records.
TEST(ReadFit, aFileOfMoreThanAThousandSessionsIsRefused) {
    constexpr char kTooMany[] = "FIT file has more than 1000 sessions";
    // As many sessions as records: finding each session's distance by going over all records would
    // take 200000 times 200000 steps, so the reader must give up at the limit.
    const Bytes recordsAndSessions = testing::recordsThenSessionsFit(200000, 200000);
    // A record message takes 9 bytes and a session message 10, so 200000 of each make 3.8 million
    // bytes. The division drops the few bytes of headers, definitions and CRC.
    EXPECT_EQ(recordsAndSessions.size() / 100000, 38U);  // 3.8 MB
    EXPECT_EQ(readFit(recordsAndSessions).fault, kTooMany);
    // A session without fields is a single header byte, the densest way to ask for sessions: 6
    // million of them fit in 6 MB.
    const Bytes empty = testing::emptySessionsFit(6000000);
    EXPECT_EQ(empty.size() / 1000000, 6U);
    EXPECT_EQ(readFit(empty).fault, kTooMany);
    // The smallest count over the limit; the file of exactly 1000 further down must still be read.
    EXPECT_EQ(readFit(testing::emptySessionsFit(1001)).fault, kTooMany);

    // Chained parts count together.
    Bytes chain = testing::emptySessionsFit(600);
    const Bytes second = testing::emptySessionsFit(401);
    chain.insert(chain.end(), second.begin(), second.end());
    // Neither part is over the limit by itself; only the sum, 600 + 401 = 1001, is.
    EXPECT_EQ(readFit(chain).fault, kTooMany);

    // The sample divides 200000 seconds among 1000 sessions, 200 seconds each.
    const ActivityFile atTheLimit = readFit(testing::recordsThenSessionsFit(200000, 1000));
    ASSERT_EQ(atTheLimit.fault, "");
    ASSERT_EQ(atTheLimit.activities.size(), 1000U);
    EXPECT_EQ(atTheLimit.activities[0].where, "session 1");
    // Session i runs from second 200 i to 200 (i + 1); a record each second, 3 m apart, the
    // last at second 199,999.
    for (const std::size_t i : {0U, 1U, 500U, 998U}) {
        // The record at a session's end second is still inside it, hence i + 1: session 0 ends at
        // second 200 and gets 600 m, although session 1 starts with that same record.
        EXPECT_EQ(atTheLimit.activities[i].meters, 3.0 * 200.0 * static_cast<double>(i + 1)) << i;
    }
    // The last session ends at second 200,000, one past the last record, so it gets 3 times
    // 199,999 m and does not fit the formula above.
    EXPECT_EQ(atTheLimit.activities[999].meters, 599997.0);
}

// The bytes are taken by value, so a case can alter its copy while the shared sample stays whole
// for the next one.
Bytes changed(Bytes bytes, const std::function<void(Bytes&)>& change) {
    change(bytes);
    return bytes;
}

// Writes the CRC of all bytes before `at` into the two bytes from `at`, low byte first: 0xBB3D
// becomes 0x3D, 0xBB. Both places must already exist, as nothing is appended.
void putCrc(Bytes& bytes, std::size_t at) {
    // The bitwise CRC is used here, not the reader's, so an error in the reader's own table could
    // not hide itself.
    const uint16_t crc = testing::bitwiseCrc(std::span(bytes).first(at));
    bytes[at] = static_cast<uint8_t>(crc);
    bytes[at + 1] = static_cast<uint8_t>(crc >> 8U);
}

// A one-part file with a header of 14 whose header was changed, with both CRCs made again.
Bytes resealed(Bytes bytes) {
    // The header's CRC, at bytes 12 and 13, has to come first: the file's CRC covers those bytes
    // too and would be out of date if made earlier.
    putCrc(bytes, 12);
    putCrc(bytes, bytes.size() - 2);
    return bytes;
}

// Each case must reach its own fault without meeting an earlier one. The newer protocol version is
// therefore resealed, since otherwise the header CRC would be reported. The data size is changed
// in a header of 12, which has no CRC: the file is 14 bytes long, but 12 of header, 2 of data and
// 2 of CRC would need 16.
TEST(ReadFit, faultsOfTheWholeFile) {
    const Bytes plain = testing::plainRunFit();
    // The encoder closes the file around whatever `write` put in, so sizes and CRCs fit even
    // broken records and the fault has to come from reading the records themselves.
    const auto encoded = [](const std::function<void(FitEncoder&)>& write, uint8_t header = 14) {
        FitEncoder fit;
        write(fit);
        return fit.finish(header);
    };
    const struct {
        const char* name;
        Bytes bytes;
        const char* fault;
    } cases[] = {
        {"a data byte changed", changed(plain, [](Bytes& b) { b[20] ^= 0x01; }),
         "FIT file CRC does not match"},
        {"the file CRC changed", changed(plain, [](Bytes& b) { b.back() ^= 0x80; }),
         "FIT file CRC does not match"},
        {"the profile version changed", changed(plain, [](Bytes& b) { b[2] ^= 0x01; }),
         "FIT file header CRC does not match"},
        {"the data size past the end",
         changed(encoded([](FitEncoder&) {}, 12), [](Bytes& b) { b[4] = 2; }),
         "FIT file ends early"},
        {"a record cut short", encoded([](FitEncoder& fit) {
             fit.define(0, 18, {{2}, {8}});
             fit.raw({0x00, 1, 2, 3, 4, 5});
         }),
         "FIT file ends early"},
        {"a definition cut short", encoded([](FitEncoder& fit) {
             fit.raw({0x40, 0, 0, 18, 0});
         }),
         "FIT file ends early"},
        {"developer fields cut short", encoded([](FitEncoder& fit) {
             fit.raw({0x60, 0, 0, 18, 0, 0, 2, 0, 4});
         }),
         "FIT file ends early"},
        {"an undefined message", encoded([](FitEncoder& fit) { fit.raw({0x03}); }),
         "FIT file uses a message it does not define"},
        {"a compressed undefined message", encoded([](FitEncoder& fit) { fit.raw({0xE5}); }),
         "FIT file uses a message it does not define"},
        {"an unknown byte order", encoded([](FitEncoder& fit) {
             fit.raw({0x40, 0, 2, 0, 18, 0});
         }),
         "FIT file has an unknown byte order"},
        {"no session", encoded([](FitEncoder& fit) {
             fit.define(0, 20, {{253}, {5}});
             fit.data(0, {fitTime(kSampleStartUnix), 100});
         }),
         "no session in FIT file"},
        {"a newer protocol", resealed(changed(plain, [](Bytes& b) { b[1] = 0x30; })),
         "FIT file of an unknown protocol version"},
        {"bytes after the end", changed(plain, [](Bytes& b) { b.resize(b.size() + 12, 0); }),
         "FIT file has bytes after its end"},
        {"a few bytes after the end", changed(plain, [](Bytes& b) { b.push_back(0); }),
         "FIT file ends early"},
        {"a GPX file", bytesOf("<?xml version=\"1.0\"?><gpx version=\"1.1\"></gpx>"),
         "not a FIT file"},
    };
    for (const auto& c : cases) {
        const ActivityFile file = readFit(c.bytes);
        EXPECT_EQ(file.fault, c.fault) << c.name;
        // A fault and activities exclude each other: sessions read before the fault was met are
        // not handed out.
        EXPECT_TRUE(file.activities.empty()) << c.name;
    }
}

// Wherever a file is cut, what is left is a fault and never a crash or a run read in part.
TEST(ReadFit, everyPrefixIsAFault) {
    // Both samples are single files, so no shorter prefix is complete. A chain would not do here,
    // because cut between its parts it leaves a valid file.
    for (const Bytes& whole : {testing::plainRunFit(), testing::watchFit(false)}) {
        // Starts at 0 to include the empty input and stops before the full size, which is the
        // valid file.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const ActivityFile file = readFit(std::span(whole).first(size));
            EXPECT_NE(file.fault, "") << size;
            EXPECT_TRUE(file.activities.empty()) << size;
        }
    }
}

}  // namespace
}  // namespace sm

namespace sm {
namespace {

// Which sessions are runs: running whatever its sub-sport, a generic or unnamed session when
// it is the file's only one, and nothing else; the others name their sport.
TEST(ReadFitSports, onlyRunsAndLoneSessionsOfNoSportAreRuns) {
    using testing::FitSession;
    const FitSession run{};
    // An empty optional makes a session that has no sport field at all, which is a different case
    // from sport 0, generic.
    const auto with = [](std::optional<uint8_t> sport) {
        FitSession session;
        session.sport = sport;
        return session;
    };
    // `otherSports` runs parallel to `sessions`, and an empty string means the session is taken as
    // a run. The same generic session gives "" when alone and "generic" beside a run.
    const struct {
        const char* name;
        std::vector<FitSession> sessions;
        std::vector<std::string> otherSports;
    } cases[] = {
        {"a run", {run}, {""}},
        {"a lone generic session", {with(0)}, {""}},
        {"a lone session of no sport", {with(std::nullopt)}, {""}},
        {"a ride", {with(2)}, {"cycling"}},
        {"a walk", {with(11)}, {"walking"}},
        {"a pool swim", {with(5)}, {"swimming"}},
        {"stand-up paddling", {with(37)}, {"stand-up paddleboarding"}},
        {"a sport past the table", {with(200)}, {"sport 200"}},
        {"a triathlon",
         {with(5), with(3), with(2), with(3), run},
         {"swimming", "transition", "cycling", "transition", ""}},
        {"generic beside a run", {with(0), run}, {"generic", ""}},
        {"no sport beside a run", {with(std::nullopt), run}, {"no sport", ""}},
    };
    for (const auto& c : cases) {
        const ActivityFile file = readFit(testing::sessionsFit(c.sessions));
        ASSERT_EQ(file.fault, "") << c.name;
        ASSERT_EQ(file.activities.size(), c.otherSports.size()) << c.name;
        for (std::size_t i = 0; i < c.otherSports.size(); ++i) {
            EXPECT_EQ(file.activities[i].otherSport, c.otherSports[i]) << c.name << " " << i;
            // Only a session that says running says it is a run; a lone one of no sport is
            // taken as one.
            EXPECT_EQ(file.activities[i].namesRun, c.sessions[i].sport == 1) << c.name << " " << i;
        }
    }
}

TEST(ReadFitSports, aFileOfAnotherTypeIsPassedOverWhole) {
    const struct {
        std::optional<uint8_t> type;
        const char* passedOver;
    } cases[] = {
        {4, ""},
        {std::nullopt, ""},  // a file id without its type says nothing against it
        {2, "a settings file"},
        {15, "a monitoring file"},
        {32, "a monitoring file"},
        {9, "a weight file"},
        {5, "a workout file"},
        {6, "a course file"},
        {99, "a file of type 99"},
    };
    // A file of another type is no fault: its kind goes into `notActivities`, and its one session,
    // though well formed, is not listed.
    for (const auto& c : cases) {
        const ActivityFile file = readFit(testing::sessionsFit({{}}, c.type));
        EXPECT_EQ(file.fault, "");
        EXPECT_EQ(file.notActivities, c.passedOver);
        // A first character of 0 means the expected text is empty, so the file is an activity and
        // its session must be there.
        EXPECT_EQ(file.activities.size(), c.passedOver[0] == 0 ? 1U : 0U);
    }
    // A settings file has no session: passed over, not refused for the lack of one.
    EXPECT_EQ(readFit(testing::sessionsFit({}, 2)).notActivities, "a settings file");
    // The same file without sessions is refused once its type says activity, so the type is what
    // decides between the two outcomes.
    EXPECT_EQ(readFit(testing::sessionsFit({}, 4)).fault, "no session in FIT file");
}

// The offset is the local time in the activity message less its UTC time, so it can be negative:
// -28800 is eight hours behind. A difference of 20 hours is dropped, not cut down to a limit.
TEST(ReadFitSports, theActivityMessageGivesTheOffsetOfLocalTime) {
    const struct {
        std::optional<int64_t> written;
        std::optional<int64_t> read;
    } cases[] = {
        {7200, 7200},
        {-8 * 3600, -8 * 3600},
        {0, 0},
        {std::nullopt, std::nullopt},
        {20 * 3600, std::nullopt},  // a clock not set: no place on earth
    };
    for (const auto& c : cases) {
        // Two sessions, with the activity message written after both, so the offset must also
        // reach sessions that were read before it.
        const ActivityFile file = readFit(testing::sessionsFit({{}, {}}, 4, c.written));
        ASSERT_EQ(file.activities.size(), 2U);
        for (const Activity& activity : file.activities) {
            EXPECT_EQ(activity.utcOffsetSeconds, c.read);
        }
    }
}

}  // namespace
}  // namespace sm
