// The FIT reader: file header, both CRCs, definition and data messages of either byte order,
// compressed timestamp headers, and the few session and record fields a run needs.
#include "import/fit_reader.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sm {

namespace {

constexpr std::size_t kShortHeader = 12;
constexpr std::size_t kLongHeader = 14;
constexpr std::size_t kCrcSize = 2;
constexpr int kLocalTypes = 16;

constexpr uint16_t kFileIdMessage = 0;
constexpr uint16_t kSessionMessage = 18;
constexpr uint16_t kRecordMessage = 20;
constexpr uint16_t kActivityMessage = 34;
constexpr uint8_t kTimestampField = 253;
constexpr uint8_t kFileIdType = 0;
constexpr uint8_t kActivityLocalTimestamp = 5;
constexpr uint8_t kSessionSport = 5;
constexpr uint8_t kSessionStartTime = 2;
constexpr uint8_t kSessionElapsedTime = 7;
constexpr uint8_t kSessionTimerTime = 8;
constexpr uint8_t kSessionDistance = 9;
constexpr uint8_t kRecordDistance = 5;

constexpr uint32_t kActivityFile = 4;
constexpr uint32_t kSportGeneric = 0;
constexpr uint32_t kSportRunning = 1;
// A watch's clock is set to the local time somewhere on earth: an offset beyond this from UTC
// is a clock not set, and says nothing of the place.
constexpr int64_t kLargestUtcOffset = int64_t{14} * 3600;

// A date_time below this counts seconds since the device was switched on, not since the epoch.
constexpr uint32_t kFirstAbsoluteTime = 0x10000000;

constexpr char kCrcFault[] = "FIT file CRC does not match";
constexpr char kHeaderCrcFault[] = "FIT file header CRC does not match";
constexpr char kEndsEarly[] = "FIT file ends early";

// A real activity has a handful of sessions (a triathlon five to nine); a file with many more
// is built to make the reader keep them, and is refused rather than read.
constexpr std::size_t kMostSessions = 1000;
constexpr char kTooManySessions[] = "FIT file has more than 1000 sessions";

// The FIT CRC (CRC-16 of polynomial 0xA001, reflected). It is the one pass every FIT file
// takes whole, so it goes eight bytes a step: table k gives a byte's CRC followed by k bytes
// of 0, and the eight lookups of a step do not wait on each other as a byte at a time does.
constexpr int kCrcSlices = 8;
constexpr std::array<std::array<uint16_t, 256>, kCrcSlices> kCrcTables = [] {
    std::array<std::array<uint16_t, 256>, kCrcSlices> tables{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1U) != 0 ? (crc >> 1U) ^ 0xA001U : crc >> 1U;
        tables[0][byte] = static_cast<uint16_t>(crc);
    }
    for (std::size_t k = 1; k < kCrcSlices; ++k) {
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const uint16_t before = tables[k - 1][byte];
            tables[k][byte] = static_cast<uint16_t>((before >> 8U) ^ tables[0][before & 0xFFU]);
        }
    }
    return tables;
}();

// What a base type says of a value: its size and the bits that mean "not given". Only the
// integer types are read; strings, bytes and floats never carry a field this reader needs.
struct BaseType {
    uint8_t size = 0;
    bool isInteger = false;
    bool isSigned = false;
    bool zeroIsInvalid = false;  // the "z" types, where 0 and not all ones means "not given"
};

// Indexed by the base type's number (its low five bits).
constexpr std::array<BaseType, 17> kBaseTypes = {{
    {1, true, false, false},   // 0x00 enum
    {1, true, true, false},    // 0x01 sint8
    {1, true, false, false},   // 0x02 uint8
    {2, true, true, false},    // 0x83 sint16
    {2, true, false, false},   // 0x84 uint16
    {4, true, true, false},    // 0x85 sint32
    {4, true, false, false},   // 0x86 uint32
    {1, false, false, false},  // 0x07 string
    {4, false, false, false},  // 0x88 float32
    {8, false, false, false},  // 0x89 float64
    {1, true, false, true},    // 0x0A uint8z
    {2, true, false, true},    // 0x8B uint16z
    {4, true, false, true},    // 0x8C uint32z
    {1, false, false, false},  // 0x0D byte
    {8, true, true, false},    // 0x8E sint64
    {8, true, false, false},   // 0x8F uint64
    {8, true, false, true},    // 0x90 uint64z
}};

struct FieldDefinition {
    uint8_t number = 0;
    uint8_t size = 0;
    uint8_t baseType = 0;
    std::size_t offset = 0;  // from the start of the message's data
};

struct Definition {
    bool defined = false;
    bool bigEndian = false;
    uint16_t global = 0;
    // Only the fields this reader looks at: most of a file is records of fields it never
    // needs, and each message is taken whole, its size known from its definition.
    std::vector<FieldDefinition> fields;
    std::size_t size = 0;  // of the data, developer fields (skipped whole) included
};

struct Session {
    std::optional<uint32_t> sport;
    std::optional<uint32_t> startTime;
    std::optional<uint32_t> timerTime;    // milliseconds
    std::optional<uint32_t> elapsedTime;  // milliseconds, pauses included
    std::optional<uint32_t> distance;     // centimetres
    std::optional<uint32_t> endTime;      // the session message's own timestamp
};

struct Record {
    uint32_t timestamp = 0;
    uint32_t distance = 0;  // centimetres
};

// A deque grows in blocks: no copy of every record and no spare half as a vector has when it
// doubles, so the records take their 8 bytes each and little more.
using Records = std::deque<Record>;

// What the file says of itself beside its sessions and records.
struct FileFacts {
    std::optional<uint32_t> fileType;  // of the first file id message that gives one
    std::optional<int64_t> utcOffset;  // local_timestamp less timestamp of an activity
};

// The sports as the FIT profile numbers them, in words for the output lines.
struct SportName {
    uint32_t number;
    const char* name;
};
constexpr SportName kSportNames[] = {
    {0, "generic"},
    {1, "running"},
    {2, "cycling"},
    {3, "transition"},
    {4, "fitness equipment"},
    {5, "swimming"},
    {6, "basketball"},
    {7, "soccer"},
    {8, "tennis"},
    {9, "american football"},
    {10, "training"},
    {11, "walking"},
    {12, "cross-country skiing"},
    {13, "alpine skiing"},
    {14, "snowboarding"},
    {15, "rowing"},
    {16, "mountaineering"},
    {17, "hiking"},
    {18, "multisport"},
    {19, "paddling"},
    {20, "flying"},
    {21, "e-biking"},
    {22, "motorcycling"},
    {23, "boating"},
    {24, "driving"},
    {25, "golf"},
    {26, "hang gliding"},
    {27, "horseback riding"},
    {28, "hunting"},
    {29, "fishing"},
    {30, "inline skating"},
    {31, "rock climbing"},
    {32, "sailing"},
    {33, "ice skating"},
    {34, "sky diving"},
    {35, "snowshoeing"},
    {36, "snowmobiling"},
    {37, "stand-up paddleboarding"},
    {38, "surfing"},
    {39, "wakeboarding"},
    {40, "water skiing"},
    {41, "kayaking"},
    {42, "rafting"},
    {43, "windsurfing"},
    {44, "kitesurfing"},
    {45, "tactical"},
    {46, "jumpmaster"},
    {47, "boxing"},
    {48, "floor climbing"},
    {53, "diving"},
    {62, "hiit"},
    {64, "racket sports"},
    {65, "wheelchair push walk"},
    {66, "wheelchair push run"},
    {67, "meditation"},
    {69, "disc golf"},
    {71, "cricket"},
    {72, "rugby"},
    {73, "hockey"},
    {74, "lacrosse"},
    {75, "volleyball"},
    {76, "water tubing"},
    {77, "wakesurfing"},
    {80, "mixed martial arts"},
    {82, "snorkeling"},
    {83, "dance"},
    {84, "jump rope"},
};

std::string sportName(uint32_t sport) {
    for (const SportName& known : kSportNames) {
        if (known.number == sport) return known.name;
    }
    return "sport " + std::to_string(sport);
}

// What a file of another type than an activity is called when it is passed over.
std::string fileTypeName(uint32_t type) {
    switch (type) {
        case 1:
            return "a device file";
        case 2:
            return "a settings file";
        case 3:
            return "a sport settings file";
        case 5:
            return "a workout file";
        case 6:
            return "a course file";
        case 7:
            return "a schedules file";
        case 9:
            return "a weight file";
        case 10:
            return "a totals file";
        case 11:
            return "a goals file";
        case 14:
            return "a blood pressure file";
        case 15:
        case 28:
        case 32:
            return "a monitoring file";
        case 20:
            return "an activity summary file";
        case 34:
            return "a segment file";
        case 35:
            return "a segment list file";
        case 40:
            return "an exd configuration file";
        default:
            return "a file of type " + std::to_string(type);
    }
}

uint64_t readUnsigned(const uint8_t* bytes, std::size_t size, bool bigEndian) {
    uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t byte = bigEndian ? bytes[i] : bytes[size - 1 - i];
        value = (value << 8U) | byte;
    }
    return value;
}

// A field's value as an unsigned number, or nothing when it is "not given", negative, not an
// integer, or an array rather than one value.
std::optional<uint64_t> fieldValue(const FieldDefinition& field, const uint8_t* bytes,
                                   bool bigEndian) {
    const std::size_t number = field.baseType & 0x1FU;
    if (number >= kBaseTypes.size()) return std::nullopt;
    const BaseType& type = kBaseTypes[number];
    if (!type.isInteger || type.size != field.size) return std::nullopt;
    const uint64_t value = readUnsigned(bytes, field.size, bigEndian);
    const unsigned bits = 8U * field.size;
    const uint64_t allOnes = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    if (type.zeroIsInvalid) {
        if (value == 0) return std::nullopt;
    } else if (type.isSigned) {
        // The largest positive value means "not given"; a negative one is no time or distance.
        if (value >= allOnes / 2) return std::nullopt;
    } else if (value == allOnes) {
        return std::nullopt;
    }
    return value;
}

std::optional<uint32_t> asUint32(std::optional<uint64_t> value) {
    if (!value || *value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(*value);
}

// The fields read: the timestamp of every message (compressed times count from it), and the
// few of the file id, the session, the record and the activity that a run needs.
bool isWanted(uint16_t global, uint8_t number) {
    if (number == kTimestampField) return true;
    switch (global) {
        case kFileIdMessage:
            return number == kFileIdType;
        case kSessionMessage:
            return number == kSessionStartTime || number == kSessionElapsedTime ||
                   number == kSessionTimerTime || number == kSessionDistance ||
                   number == kSessionSport;
        case kRecordMessage:
            return number == kRecordDistance;
        case kActivityMessage:
            return number == kActivityLocalTimestamp;
        default:
            return false;
    }
}

// Reads the records of one file of a chain, collecting its sessions and distance records.
class PartReader {
  public:
    PartReader(std::span<const uint8_t> data, std::vector<Session>& sessions, Records& records,
               FileFacts& facts)
        : data_(data), sessions_(sessions), records_(records), facts_(facts) {}

    // Empty when every record was read; else the fault.
    std::string readAll() {
        while (at_ < data_.size()) {
            const uint8_t header = data_[at_++];
            std::string fault;
            if ((header & 0x80U) != 0) {
                fault = readCompressed(header);
            } else if ((header & 0x40U) != 0) {
                fault = readDefinition(header);
            } else {
                fault = readData(definitions_[header & 0x0FU], std::nullopt);
            }
            if (!fault.empty()) return fault;
        }
        return {};
    }

  private:
    bool take(std::size_t count, const uint8_t*& bytes) {
        if (data_.size() - at_ < count) return false;
        bytes = data_.data() + at_;
        at_ += count;
        return true;
    }

    std::string readDefinition(uint8_t header) {
        Definition& definition = definitions_[header & 0x0FU];
        definition = Definition{};
        const uint8_t* fixed = nullptr;
        // Reserved byte, architecture, global message number, number of fields.
        if (!take(5, fixed)) return kEndsEarly;
        if (fixed[1] > 1) return "FIT file has an unknown byte order";
        definition.bigEndian = fixed[1] == 1;
        definition.global = static_cast<uint16_t>(readUnsigned(fixed + 2, 2, definition.bigEndian));
        const uint8_t* fields = nullptr;
        if (!take(std::size_t{3} * fixed[4], fields)) return kEndsEarly;
        for (std::size_t i = 0; i < fixed[4]; ++i) {
            const FieldDefinition field{fields[3 * i], fields[3 * i + 1], fields[3 * i + 2],
                                        definition.size};
            if (isWanted(definition.global, field.number)) definition.fields.push_back(field);
            definition.size += field.size;
        }
        if ((header & 0x20U) != 0) {
            const uint8_t* count = nullptr;
            const uint8_t* developer = nullptr;
            if (!take(1, count) || !take(std::size_t{3} * count[0], developer)) return kEndsEarly;
            for (std::size_t i = 0; i < count[0]; ++i)
                definition.size += developer[3 * i + 1];
        }
        definition.defined = true;
        return {};
    }

    // A compressed header gives the time as five bits that roll over against the last full
    // timestamp, so the running time moves on by the offset's distance from its low bits.
    std::string readCompressed(uint8_t header) {
        std::optional<uint32_t> timestamp;
        if (lastTimestamp_) {
            const uint32_t offset = header & 0x1FU;
            *lastTimestamp_ += (offset - *lastTimestamp_) & 0x1FU;
            timestamp = lastTimestamp_;
        }
        return readData(definitions_[(header >> 5U) & 0x03U], timestamp);
    }

    std::string readData(const Definition& definition, std::optional<uint32_t> timestamp) {
        if (!definition.defined) return "FIT file uses a message it does not define";
        Session session;
        std::optional<uint32_t> distance;
        std::optional<uint32_t> localTimestamp;
        std::optional<uint32_t> fileType;
        const uint8_t* data = nullptr;
        if (!take(definition.size, data)) return kEndsEarly;
        for (const FieldDefinition& field : definition.fields) {
            const std::optional<uint32_t> value =
                asUint32(fieldValue(field, data + field.offset, definition.bigEndian));
            if (field.number == kTimestampField) {
                if (value) {
                    timestamp = value;
                    lastTimestamp_ = value;
                }
                continue;
            }
            if (definition.global == kSessionMessage) {
                if (field.number == kSessionStartTime) session.startTime = value;
                if (field.number == kSessionTimerTime) session.timerTime = value;
                if (field.number == kSessionElapsedTime) session.elapsedTime = value;
                if (field.number == kSessionDistance) session.distance = value;
                if (field.number == kSessionSport) session.sport = value;
            } else if (definition.global == kFileIdMessage && field.number == kFileIdType) {
                fileType = value;
            } else if (definition.global == kActivityMessage &&
                       field.number == kActivityLocalTimestamp) {
                localTimestamp = value;
            } else if (definition.global == kRecordMessage && field.number == kRecordDistance) {
                distance = value;
            }
        }
        if (definition.global == kSessionMessage) {
            if (sessions_.size() == kMostSessions) return kTooManySessions;
            session.endTime = timestamp;
            sessions_.push_back(session);
        } else if (definition.global == kRecordMessage && distance && timestamp) {
            records_.push_back({*timestamp, *distance});
        } else if (definition.global == kFileIdMessage && fileType && !facts_.fileType) {
            facts_.fileType = fileType;
        } else if (definition.global == kActivityMessage && localTimestamp && timestamp &&
                   *timestamp >= kFirstAbsoluteTime && !facts_.utcOffset) {
            const int64_t offset = int64_t{*localTimestamp} - int64_t{*timestamp};
            if (offset >= -kLargestUtcOffset && offset <= kLargestUtcOffset) {
                facts_.utcOffset = offset;
            }
        }
        return {};
    }

    std::span<const uint8_t> data_;
    std::size_t at_ = 0;
    std::array<Definition, kLocalTypes> definitions_;
    std::optional<uint32_t> lastTimestamp_;
    std::vector<Session>& sessions_;
    Records& records_;
    FileFacts& facts_;
};

// The span of record times a session covers: from its start to its own timestamp, else to its
// start plus its timer time; an end or a start not given is open.
struct TimeSpan {
    std::optional<uint32_t> from;
    std::optional<uint64_t> to;
};

TimeSpan spanOf(const Session& session) {
    TimeSpan span{session.startTime, std::nullopt};
    if (session.endTime) {
        span.to = *session.endTime;
    } else if (session.startTime && session.timerTime) {
        span.to = uint64_t{*session.startTime} + (*session.timerTime + 999U) / 1000U;
    }
    return span;
}

// For each session that gives no distance of its own, the distance of the last record (in the
// file's order) inside its time, in one pass over the records. The sessions' starts and ends
// cut the time line into pieces, each such time a piece of its own and each stretch between two
// of them another; every session covers a run of whole pieces. The pass notes, for each piece,
// the last record that falls in it; a session's record is then the latest of its pieces' own.
// The pieces number at most 4 * kMostSessions + 1, so the pass is linear in the records.
std::vector<std::optional<double>> recordMeters(const std::vector<Session>& sessions,
                                                const Records& records) {
    std::vector<std::optional<double>> meters(sessions.size());
    if (std::all_of(sessions.begin(), sessions.end(),
                    [](const Session& session) { return session.distance.has_value(); })) {
        return meters;
    }
    std::vector<TimeSpan> spans;
    std::vector<uint64_t> cuts;
    for (const Session& session : sessions) {
        spans.push_back(session.distance ? TimeSpan{} : spanOf(session));
        if (spans.back().from) cuts.push_back(*spans.back().from);
        if (spans.back().to) cuts.push_back(*spans.back().to);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    // Piece 2i + 1 is the time cuts[i] itself, piece 2i the stretch just before it, and the
    // last piece everything after the last cut.
    const auto pieceOf = [&](uint64_t time) {
        const auto at = std::lower_bound(cuts.begin(), cuts.end(), time);
        const auto index = static_cast<std::size_t>(at - cuts.begin());
        return 2 * index + (at != cuts.end() && *at == time ? 1 : 0);
    };
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> lastInPiece(2 * cuts.size() + 1, kNone);
    std::size_t index = 0;
    for (const Record& record : records) {
        lastInPiece[pieceOf(record.timestamp)] = index++;
    }
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (sessions[i].distance) continue;
        const TimeSpan& span = spans[i];
        const std::size_t first = span.from ? pieceOf(*span.from) : 0;
        const std::size_t last = span.to ? pieceOf(*span.to) : lastInPiece.size() - 1;
        std::size_t latest = kNone;
        for (std::size_t piece = first; piece <= last && first <= last; ++piece) {
            const std::size_t at = lastInPiece[piece];
            if (at != kNone && (latest == kNone || at > latest)) latest = at;
        }
        if (latest != kNone) meters[i] = records[latest].distance / 100.0;
    }
    return meters;
}

// A session is a run when it says so, or says nothing and is the file's only one; a generic
// session beside others is a leg of a multisport file (a transition, a warm-up).
std::string otherSportOf(const Session& session, std::size_t sessions) {
    if (session.sport == kSportRunning) return {};
    if (sessions == 1 && (!session.sport || session.sport == kSportGeneric)) return {};
    return session.sport ? sportName(*session.sport) : "no sport";
}

Activity activityOf(const Session& session, std::optional<double> recordMeters) {
    Activity activity;
    if (session.startTime && *session.startTime >= kFirstAbsoluteTime) {
        activity.startUtc = kFitEpochUnix + int64_t{*session.startTime};
    }
    // Programs that save a file again may leave the timer time at 0 or out, beside the
    // elapsed time they keep: that is then the only time of the run there is.
    const std::optional<uint32_t> time =
        session.timerTime.value_or(0) > 0 ? session.timerTime : session.elapsedTime;
    if (time) activity.seconds = *time / 1000.0;
    if (session.distance) {
        activity.meters = *session.distance / 100.0;
    } else {
        activity.meters = recordMeters;
    }
    return activity;
}

}  // namespace

bool looksLikeFit(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kShortHeader) return false;
    if (bytes[0] != kShortHeader && bytes[0] != kLongHeader) return false;
    return bytes[8] == '.' && bytes[9] == 'F' && bytes[10] == 'I' && bytes[11] == 'T';
}

std::uint16_t fitCrc(std::span<const std::uint8_t> bytes, std::uint16_t crc) {
    const auto& t = kCrcTables;
    std::size_t at = 0;
    for (; at + kCrcSlices <= bytes.size(); at += kCrcSlices) {
        const uint8_t* b = bytes.data() + at;
        const unsigned low = (crc ^ b[0]) & 0xFFU;
        const unsigned high = ((crc >> 8U) ^ b[1]) & 0xFFU;
        crc = static_cast<uint16_t>(t[7][low] ^ t[6][high] ^ t[5][b[2]] ^ t[4][b[3]] ^ t[3][b[4]] ^
                                    t[2][b[5]] ^ t[1][b[6]] ^ t[0][b[7]]);
    }
    for (; at < bytes.size(); ++at) {
        crc = static_cast<uint16_t>((crc >> 8U) ^ t[0][(crc ^ bytes[at]) & 0xFFU]);
    }
    return crc;
}

ActivityFile readFit(std::span<const std::uint8_t> bytes) {
    ActivityFile file;
    std::vector<Session> sessions;
    Records records;
    FileFacts facts;
    // Devices may chain several files into one; each part is read on its own, with its own
    // definitions, and its sessions join those before it. Bytes after the last part that
    // cannot start a FIT file are a fault, not something to skip silently.
    std::span<const uint8_t> rest = bytes;
    do {
        if (rest.size() < kShortHeader) {
            file.fault = kEndsEarly;
            return file;
        }
        if (!looksLikeFit(rest)) {
            file.fault =
                rest.data() == bytes.data() ? "not a FIT file" : "FIT file has bytes after its end";
            return file;
        }
        const std::size_t headerSize = rest[0];
        if (rest.size() < headerSize) {
            file.fault = kEndsEarly;
            return file;
        }
        if ((rest[1] >> 4U) > 2) {
            file.fault = "FIT file of an unknown protocol version";
            return file;
        }
        if (headerSize == kLongHeader) {
            const uint16_t headerCrc = static_cast<uint16_t>(rest[12] | (rest[13] << 8U));
            if (headerCrc != 0 && headerCrc != fitCrc(rest.first(kShortHeader))) {
                file.fault = kHeaderCrcFault;
                return file;
            }
        }
        const uint64_t dataSize = readUnsigned(rest.data() + 4, 4, false);
        if (rest.size() - headerSize < dataSize + kCrcSize) {
            file.fault = kEndsEarly;
            return file;
        }
        const std::size_t crcAt = headerSize + static_cast<std::size_t>(dataSize);
        const uint16_t fileCrc = static_cast<uint16_t>(rest[crcAt] | (rest[crcAt + 1] << 8U));
        if (fileCrc != fitCrc(rest.first(crcAt))) {
            file.fault = kCrcFault;
            return file;
        }
        PartReader part(rest.subspan(headerSize, static_cast<std::size_t>(dataSize)), sessions,
                        records, facts);
        file.fault = part.readAll();
        if (!file.fault.empty()) return file;
        rest = rest.subspan(crcAt + kCrcSize);
    } while (!rest.empty());

    if (facts.fileType && *facts.fileType != kActivityFile) {
        file.notActivities = fileTypeName(*facts.fileType);
        return file;
    }
    if (sessions.empty()) {
        file.fault = "no session in FIT file";
        return file;
    }
    const std::vector<std::optional<double>> meters = recordMeters(sessions, records);
    records.clear();
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        Activity& activity = file.activities.emplace_back(activityOf(sessions[i], meters[i]));
        if (sessions.size() > 1) activity.where = "session " + std::to_string(i + 1);
        activity.otherSport = otherSportOf(sessions[i], sessions.size());
        activity.namesRun = sessions[i].sport == kSportRunning;
        activity.utcOffsetSeconds = facts.utcOffset;
    }
    return file;
}

}  // namespace sm
