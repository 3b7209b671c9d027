// The designer data's readers and checks (see game/DesignerData.h for the rules they keep).
//
// Index of this file:
// [SECTION] Log lines
// [SECTION] Reading the fields of one JSON object
// [SECTION] Documents
// [SECTION] gamesettings.json
// [SECTION] levelsettings.json
// [SECTION] difficulty.json
// [SECTION] scene.json
// [SECTION] ads.json
// [SECTION] Files
#include "game/DesignerData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/debug/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/util/CharConv.h"
#include "services/AdsManagerInfo.h"

namespace ZelvoGames {
namespace {

using Json = nlohmann::json;

// [SECTION] Log lines

// Shortest text that reads back as the same number: a float shown as a double would grow digits
// the designer never wrote (0.99 as 0.9900000095367432).
template <class Real>
std::string Number(Real value) {
    // The longest text a double can need, such as -2.2250738585072014e-308, has 24 characters, so
    // 32 are enough. If the conversion fails all the same, the log line shows a question mark.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc{}) return "?";
    return std::string(buffer.data(), end);
}

// A value as the designer wrote it, cut short so that one line stays one line.
std::string Shown(const Json& value) {
    // Numbers with a fraction go through Number; everything else is dumped as compact JSON, so a
    // text appears with its quotes. A dump over 40 characters is cut there and ends in three dots.
    constexpr std::size_t kLongest = 40;
    if (value.is_number_float()) return Number(value.get<double>());
    std::string text = value.dump();
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

// Always false, so that a check reads `return Refuse(...)`.
bool Refuse(std::string_view source, std::string_view field, std::string_view problem,
            std::string_view value) {
    // Builds one line such as "gamesettings.json: LevelRoadAmount must be at least 2 (1)". An
    // empty value leaves the brackets out, which suits a field that is missing.
    std::string line = std::string(source) + ": " + std::string(field) + " " + std::string(problem);
    if (!value.empty()) line += " (" + std::string(value) + ")";
    engine::Debug::LogError(line);
    return false;
}

// [SECTION] Reading the fields of one JSON object

enum class Need { Optional, Required };
// Finite asks for nothing beyond fitting a float, NonNegative lets 0 through where Positive does
// not, and Unit includes both of its ends.
enum class FloatRule { Finite, NonNegative, Positive, Unit };

// Reads typed fields of one object, remembering which names it was asked for so that the others
// can be reported as unknown. Each reader logs its one refusal line and returns false.
class ObjectReader {
public:
    ObjectReader(std::string_view source, const Json& object, std::string path)
        : source_(source), object_(object), path_(std::move(path)) {}

    [[nodiscard]] std::string_view source() const noexcept { return source_; }
    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    [[nodiscard]] std::string FieldName(std::string_view name) const {
        // Nested readers build up the full path this way: path "Levels[2]" and name "TimeSpeed"
        // give "Levels[2].TimeSpeed". The document's root has an empty path, so its fields appear
        // by name alone.
        return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
    }

    // The member, or none when it is absent; either way the name counts as known.
    [[nodiscard]] const Json* Find(std::string_view name) {
        known_.push_back(name);
        const auto found = object_.find(name);
        return found != object_.end() ? &*found : nullptr;
    }

    [[nodiscard]] bool Float(std::string_view name, float& field, FloatRule rule,
                             Need need = Need::Optional) {
        // The field is written only after every check has passed. An absent optional field returns
        // true without touching it, so the record's own starting value stays.
        const Json* value = Find(name);
        if (value == nullptr) return Absent(name, need);
        if (!value->is_number())
            return Refuse(source_, FieldName(name), "must be a number", Shown(*value));
        const double number = value->get<double>();
        // Compared as a double before the cast: 1e39 is a valid double but lies beyond a float's
        // largest value of about 3.4e38. Written as a negated <=, the test would turn away NaN
        // too.
        if (!(std::abs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
            return Refuse(source_, FieldName(name), "is not a finite float", Shown(*value));
        if (!Allowed(number, rule))
            return Refuse(source_, FieldName(name), RuleText(rule), Shown(*value));
        field = static_cast<float>(number);
        return true;
    }

    // The upper bound comes after `need` in the argument list, so a caller that sets a maximum has
    // to spell out the minimum and the need as well.
    [[nodiscard]] bool Int(std::string_view name, int& field, int minimum = INT_MIN,
                           Need need = Need::Optional, int maximum = INT_MAX) {
        const Json* value = Find(name);
        if (value == nullptr) return Absent(name, need);
        std::int64_t whole = 0;
        if (!WholeNumber(*value, whole))
            return Refuse(source_, FieldName(name), "must be a whole number in the int range",
                          Shown(*value));
        if (whole < minimum)
            return Refuse(source_, FieldName(name), "must be at least " + std::to_string(minimum),
                          Shown(*value));
        if (whole > maximum)
            return Refuse(source_, FieldName(name), "must be at most " + std::to_string(maximum),
                          Shown(*value));
        // Loses nothing, because WholeNumber has already limited the value to the int range.
        field = static_cast<int>(whole);
        return true;
    }

    // A colour is [r, g, b, a], every component in 0..1.
    [[nodiscard]] bool Colour(std::string_view name, engine::Color& field) {
        const Json* value = Find(name);
        // A colour takes no Need: one left out is accepted and the field keeps what it held.
        if (value == nullptr) return true;
        if (!value->is_array() || value->size() != 4)
            return Refuse(source_, FieldName(name), "must be an array [r, g, b, a]", Shown(*value));
        // Filled apart from the field, so an array whose third component is bad does not leave the
        // field half changed.
        engine::Color colour{};
        for (int i = 0; i < 4; ++i) {
            const Json& component = (*value)[static_cast<std::size_t>(i)];
            const std::string componentName = FieldName(name) + "[" + std::to_string(i) + "]";
            // The type is tested first because reading a double from a text would throw. The
            // refusal names the component, as in "Levels[0].BallColor[2]".
            if (!component.is_number() || !Allowed(component.get<double>(), FloatRule::Unit))
                return Refuse(source_, componentName, "must be a number in 0..1", Shown(component));
            colour[i] = static_cast<float>(component.get<double>());
        }
        field = colour;
        return true;
    }

    [[nodiscard]] bool Text(std::string_view name, std::string& field, Need need) {
        const Json* value = Find(name);
        if (value == nullptr) return Absent(name, need);
        if (!value->is_string())
            return Refuse(source_, FieldName(name), "must be a text", Shown(*value));
        field = value->get<std::string>();
        return true;
    }

    [[nodiscard]] bool Bool(std::string_view name, bool& field) {
        const Json* value = Find(name);
        if (value == nullptr) return true;
        // Only JSON's own true and false pass; 0, 1 and the text "true" are refused.
        if (!value->is_boolean())
            return Refuse(source_, FieldName(name), "must be true or false", Shown(*value));
        field = value->get<bool>();
        return true;
    }

    // A designer's typo must be visible, but it does not block the data.
    void WarnAboutUnknownFields() const {
        // Must run after all the fields have been read: a name is known once Find was asked for
        // it, so an earlier call would report valid fields as unknown.
        for (const auto& item : object_.items()) {
            if (std::find(known_.begin(), known_.end(), item.key()) != known_.end()) continue;
            engine::Debug::LogWarning(std::string(source_) + ": unknown field " +
                                      FieldName(item.key()) + " is ignored");
        }
    }

    [[nodiscard]] static const char* RuleText(FloatRule rule) noexcept {
        switch (rule) {
            case FloatRule::Finite:
                return "must be a finite number";
            case FloatRule::NonNegative:
                return "must not be negative";
            case FloatRule::Positive:
                return "must be positive";
            case FloatRule::Unit:
                return "must lie in 0..1";
        }
        // Reached only by a value outside the enum, for which Allowed returns false and so refuses
        // the number.
        return "";
    }

    [[nodiscard]] static bool Allowed(double number, FloatRule rule) noexcept {
        switch (rule) {
            case FloatRule::Finite:
                return std::isfinite(number);
            case FloatRule::NonNegative:
                return number >= 0.0;
            case FloatRule::Positive:
                return number > 0.0;
            case FloatRule::Unit:
                return number >= 0.0 && number <= 1.0;
        }
        return false;
    }

private:
    [[nodiscard]] bool Absent(std::string_view name, Need need) const {
        // The refusal is evaluated, and so logged, only when the field is required; a missing
        // optional field counts as read.
        return need == Need::Optional || Refuse(source_, FieldName(name), "is missing", "");
    }

    // Whole numbers only: 4 and 4.0 read as 4, 3.5 and anything past the int range do not.
    [[nodiscard]] static bool WholeNumber(const Json& value, std::int64_t& whole) {
        constexpr auto lowest = static_cast<std::int64_t>(std::numeric_limits<int>::min());
        constexpr auto highest = static_cast<std::int64_t>(std::numeric_limits<int>::max());
        // Must come before the integer test, which is true for unsigned numbers too: a value past
        // the int64 range read as signed would wrap and could land inside the bounds.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(highest)) return false;
            whole = static_cast<std::int64_t>(number);
            return true;
        }
        if (value.is_number_integer()) {
            // Written even when the range test then fails, so a caller may use `whole` only after
            // a true result.
            whole = value.get<std::int64_t>();
            return whole >= lowest && whole <= highest;
        }
        if (value.is_number_float()) {
            const double number = value.get<double>();
            // The range is tested before the cast, because converting a double that int64 cannot
            // hold is undefined.
            if (!(number >= static_cast<double>(lowest) && number <= static_cast<double>(highest)))
                return false;
            // Equal to its truncated self means no fraction: 3.5 becomes 3 and is refused, while
            // 1e3, which JSON reads as a floating-point number, passes as 1000.
            if (std::trunc(number) != number) return false;
            whole = static_cast<std::int64_t>(number);
            return true;
        }
        return false;
    }

    // A view, not a copy: the source text must outlive the reader.
    std::string_view source_;
    // Refers to a part of the parsed document, which must stay alive and unchanged as long as the
    // reader and the pointers Find returns are in use.
    const Json& object_;
    std::string path_;
    // Views of the names passed to Find, compared again in WarnAboutUnknownFields; the names must
    // live that long, as the literals and the field tables here do.
    std::vector<std::string_view> known_;
};

// One entry of a record's field table: exactly one of the three members is set.
template <class Record>
struct Field {
    // ReadFields looks at number, whole and address in that order and takes the colour when none
    // of them is set, so an entry without a member would be read through a null member pointer.
    // Rule applies to floats, and minimum and maximum to ints.
    const char* name;
    float Record::*number = nullptr;
    int Record::*whole = nullptr;
    engine::Color Record::*colour = nullptr;
    FloatRule rule = FloatRule::Finite;
    int minimum = INT_MIN;
    int maximum = INT_MAX;
    std::string Record::*address = nullptr;  // a web address (http or https) or empty
};

// The type of the member pointer picks the overload, so a table row states just the name, the
// member and its limits. A float row has to name a rule; an int row without bounds accepts the
// whole int range.
template <class Record>
constexpr Field<Record> Entry(const char* name, float Record::*member, FloatRule rule) {
    return {name, member, nullptr, nullptr, rule, INT_MIN, INT_MAX};
}
template <class Record>
constexpr Field<Record> Entry(const char* name, int Record::*member, int minimum = INT_MIN,
                              int maximum = INT_MAX) {
    return {name, nullptr, member, nullptr, FloatRule::Finite, minimum, maximum};
}
template <class Record>
constexpr Field<Record> Entry(const char* name, engine::Color Record::*member) {
    return {name, nullptr, nullptr, member, FloatRule::Finite, INT_MIN, INT_MAX};
}

template <class Record>
Field<Record> Entry(const char* name, std::string Record::*address) {
    Field<Record> field{name};
    field.address = address;
    return field;
}

template <class Record, std::size_t N>
bool ReadFields(ObjectReader& reader, const std::array<Field<Record>, N>& fields, Record& record,
                Need need = Need::Optional) {
    // Stops at the first refused field, so a document gets one refusal line and not a list. The
    // record may be partly filled by then; the callers drop it whenever this returns false.
    for (const Field<Record>& field : fields) {
        bool ok = true;
        if (field.number != nullptr) {
            ok = reader.Float(field.name, record.*field.number, field.rule, need);
        } else if (field.whole != nullptr) {
            ok = reader.Int(field.name, record.*field.whole, field.minimum, need, field.maximum);
        } else if (field.address != nullptr) {
            // The text is in the record before the address is checked. That does no harm because a
            // refusal makes the caller give up the whole record.
            std::string& text = record.*field.address;
            ok = reader.Text(field.name, text, need);
            // Only pages leave the game: a market:, file: or script address is refused here.
            if (ok && !text.empty() && !engine::IsWebAddress(text))
                ok = Refuse(reader.source(), reader.FieldName(field.name),
                            "must be an http or https address, or empty", Shown(Json(text)));
        } else {
            // `need` is not passed on here: a colour may be absent even from a table read with
            // Need::Required. The tables read that way in this file hold no colours.
            ok = reader.Colour(field.name, record.*field.colour);
        }
        if (!ok) return false;
    }
    return true;
}

// [SECTION] Documents

// The text as a JSON object, or none after one line saying why not. A file of values that must
// not reach the log is refused without the parser's reason, which quotes the text.
std::optional<Json> ParseDocument(std::string_view text, std::string_view source,
                                  bool quoteText = true) {
    Json document;
    try {
        // The parser reports bad syntax by throwing; it is caught here, so the readers see just a
        // missing document.
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        // nlohmann's messages open with "[json.exception.<kind>] ", which tells a designer nothing.
        std::string why = error.what();
        // Cuts through the first "] ", so that a message opening with
        // "[json.exception.parse_error.101] " starts at its own words. A message without that mark
        // is kept whole.
        if (const auto bracket = why.find("] "); bracket != std::string::npos)
            why.erase(0, bracket + 2);
        // The message quotes the bytes it stopped at, which may be anything; a log line stays text.
        for (char& c : why) {
            // Replaces everything outside printable ASCII, line breaks included. Bytes from 0x80
            // up are caught whether char is signed or not: as negative numbers by the first test,
            // as large ones by the second.
            if (c < ' ' || c > '~') c = '?';
        }
        Refuse(source, "the document", "is not valid JSON", quoteText ? why : "");
        return std::nullopt;
    }
    // Valid JSON need not be an object: [] or 5 parses well, but has no named fields for an
    // ObjectReader. The refusal shows the kind that was found, such as "array".
    if (!document.is_object()) {
        Refuse(source, "the document", "must be a JSON object", document.type_name());
        return std::nullopt;
    }
    return document;
}

// Runs one parser with the promise that nothing thrown below (an allocation failure, say) leaves
// the loader.
template <class Parse>
auto Guarded(std::string_view source, Parse&& parse) -> decltype(parse()) {
    // The parser passed in must return an optional, since a failure comes back as nullopt. An
    // exception is logged as one more refusal, so callers have a single kind of failure to handle.
    try {
        return parse();
    } catch (const std::exception& error) {
        Refuse(source, "the document", "could not be read", error.what());
    } catch (...) {
        Refuse(source, "the document", "could not be read", "unknown error");
    }
    return std::nullopt;
}

// [SECTION] gamesettings.json

// Rules only where a reader needs them: a divisor or a count must be positive, distances and times
// must not be negative. Fields without a reader need only be numbers.
const auto kGameSettingsFields = std::to_array<Field<GameSettings>>({
    Entry("BallSplashDropHueDistortionRate", &GameSettings::BallSplashDropHueDistortionRate,
          FloatRule::Unit),
    Entry("BallJumpAnimSpeed", &GameSettings::BallJumpAnimSpeed, FloatRule::Positive),
    Entry("NextLevelDistance", &GameSettings::NextLevelDistance, FloatRule::NonNegative),
    Entry("LevelUpNodesPerSecond", &GameSettings::LevelUpNodesPerSecond),
    // A short segment halves this and still needs a piece.
    Entry("LevelRoadAmount", &GameSettings::LevelRoadAmount, 2),
    Entry("MaxLevel", &GameSettings::MaxLevel),
    Entry("RingStartOffset", &GameSettings::RingStartOffset, 0),
    Entry("ObstacleStartOffset", &GameSettings::ObstacleStartOffset),
    Entry("BonesPerObstacle", &GameSettings::BonesPerObstacle, 1),  // the ring slots divide by it
    Entry("MinDensityOfRings", &GameSettings::MinDensityOfRings, FloatRule::Finite),
    Entry("MaxDensityOfRings", &GameSettings::MaxDensityOfRings, FloatRule::Finite),
    Entry("MinDensityOfObstacles", &GameSettings::MinDensityOfObstacles, FloatRule::Finite),
    Entry("MaxDensityOfObstacles", &GameSettings::MaxDensityOfObstacles, FloatRule::Finite),
    Entry("MinTimeScale", &GameSettings::MinTimeScale, FloatRule::Finite),
    Entry("MaxTimescale", &GameSettings::MaxTimescale, FloatRule::Finite),
    Entry("LevelUpSphereScore", &GameSettings::LevelUpSphereScore),
    Entry("NormalObstacle", &GameSettings::NormalObstacle),
    Entry("NormalRing", &GameSettings::NormalRing),
    Entry("FeverBG", &GameSettings::FeverBG),
    Entry("FeverObstacle", &GameSettings::FeverObstacle),
    Entry("FeverRing", &GameSettings::FeverRing),
    Entry("FinalTargetDistanceScale", &GameSettings::FinalTargetDistanceScale, FloatRule::Positive),
    Entry("SegmentsPerLevel", &GameSettings::SegmentsPerLevel),
    Entry("InitialRingSkipCount", &GameSettings::InitialRingSkipCount, 0),
    // 0 rings is a stage that ends as soon as it starts; the ball says so in one warning.
    Entry("BonusRingAmount", &GameSettings::BonusRingAmount, 0),
    Entry("DistancePerBonusRing", &GameSettings::DistancePerBonusRing, FloatRule::NonNegative),
    Entry("BonusRingOffsetDistance", &GameSettings::BonusRingOffsetDistance,
          FloatRule::NonNegative),
    Entry("BonusStageMovementSpeed", &GameSettings::BonusStageMovementSpeed, FloatRule::Positive),
    Entry("BonusStageHeight", &GameSettings::BonusStageHeight, FloatRule::NonNegative),
    Entry("BonusStageLeapDistance", &GameSettings::BonusStageLeapDistance, FloatRule::NonNegative),
    Entry("BonusAscentionTime", &GameSettings::BonusAscentionTime, FloatRule::NonNegative),
    Entry("BonusDescentionTime", &GameSettings::BonusDescentionTime, FloatRule::NonNegative),
    Entry("BonusDescentionExtraOffset", &GameSettings::BonusDescentionExtraOffset,
          FloatRule::NonNegative),
    Entry("MaxBonusRingDistortionStep", &GameSettings::MaxBonusRingDistortionStep,
          FloatRule::NonNegative),
    Entry("MinimumFog", &GameSettings::MinimumFog, FloatRule::NonNegative),
    Entry("MaximumFog", &GameSettings::MaximumFog, FloatRule::NonNegative),
    Entry("FogStartEndDistance", &GameSettings::FogStartEndDistance, FloatRule::NonNegative),
    Entry("BnsRngScaleTimeScale", &GameSettings::BnsRngScaleTimeScale, FloatRule::NonNegative),
    Entry("BnsRngScaleAnimTime", &GameSettings::BnsRngScaleAnimTime, FloatRule::NonNegative),
    Entry("BnsRngShatterAmount", &GameSettings::BnsRngShatterAmount, FloatRule::NonNegative),
    Entry("BnsRngShatterAnimTime", &GameSettings::BnsRngShatterAnimTime, FloatRule::NonNegative),
    Entry("BnsRngScaleAmountPerFrame", &GameSettings::BnsRngScaleAmountPerFrame,
          FloatRule::NonNegative),
    Entry("BnsRngBrokenScaleAmountPerFrame", &GameSettings::BnsRngBrokenScaleAmountPerFrame,
          FloatRule::NonNegative),
    Entry("BasePerfectPointsMin", &GameSettings::BasePerfectPointsMin, 0),
    Entry("BasePerfectPointsMax", &GameSettings::BasePerfectPointsMax, 0),
    Entry("LevelFinishScoreBase", &GameSettings::LevelFinishScoreBase, 0),
    Entry("PlayCountToShowReview", &GameSettings::PlayCountToShowReview),
    Entry("PlayCountToShowReviewForTheFirstTime",
          &GameSettings::PlayCountToShowReviewForTheFirstTime),
    // -1 shows the offer after every run and 0 never: every int has a meaning.
    Entry("GameCountBeforeExtraGems", &GameSettings::GameCountBeforeExtraGems),
    Entry("BullseyeZelvoAmount", &GameSettings::BullseyeZelvoAmount, 0),
    Entry("NormalFinishZelvoAmount", &GameSettings::NormalFinishZelvoAmount, 0),
    // The level is scaled into every award: the bound keeps level + 1 and the awards in range.
    Entry("MaxRoadLevel", &GameSettings::MaxRoadLevel, 0, GameSettings::kMaxRoadLevelLimit),
    Entry("StoreAddress", &GameSettings::StoreAddress),
});

std::optional<GameSettings> ReadGameSettings(std::string_view text, std::string_view source) {
    const std::optional<Json> document = ParseDocument(text, source);
    if (!document) return std::nullopt;
    ObjectReader reader(source, *document, "");
    // Fields in this document are optional: a name left out keeps the value a fresh GameSettings
    // starts with.
    GameSettings settings;
    if (!ReadFields(reader, kGameSettingsFields, settings)) return std::nullopt;
    // Read apart because a Field entry has no place for a bool. It has to come before the warning
    // below, or the name would be reported as unknown.
    if (!reader.Bool("ShowDeveloperButton", settings.ShowDeveloperButton)) return std::nullopt;
    reader.WarnAboutUnknownFields();
    return settings;
}

// [SECTION] levelsettings.json

const auto kLevelSetupFields = std::to_array<Field<LevelSetup>>({
    Entry("BackgroundColor", &LevelSetup::BackgroundColor),
    Entry("BallColor", &LevelSetup::BallColor),
    Entry("RoadColor", &LevelSetup::RoadColor),
    Entry("TopBarColor", &LevelSetup::TopBarColor),
    Entry("TopBarColor2", &LevelSetup::TopBarColor2),
    Entry("RingColor", &LevelSetup::RingColor),
    Entry("TimeSpeed", &LevelSetup::TimeSpeed, FloatRule::Finite),
});

std::optional<LevelSettings> ReadLevelSettings(std::string_view text, std::string_view source) {
    const std::optional<Json> document = ParseDocument(text, source);
    if (!document) return std::nullopt;
    ObjectReader reader(source, *document, "");
    // Find is used directly, without a typed reader, as the value is an array; asking for it here
    // also marks the name as known.
    const Json* levels = reader.Find("Levels");
    if (levels == nullptr) {
        Refuse(source, "Levels", "is missing", "");
        return std::nullopt;
    }
    if (!levels->is_array()) {
        Refuse(source, "Levels", "must be an array of colour setups", Shown(*levels));
        return std::nullopt;
    }
    // Every level number picks a setup modulo the count.
    if (levels->empty()) {
        Refuse(source, "Levels", "must hold at least one setup", "[]");
        return std::nullopt;
    }
    LevelSettings settings;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const Json& item = (*levels)[i];
        // Gives every message about this setup its place in the array, counted from 0: a bad speed
        // in the third setup is reported as "Levels[2].TimeSpeed".
        const std::string path = "Levels[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            Refuse(source, path, "must be an object", Shown(item));
            return std::nullopt;
        }
        ObjectReader setupReader(source, item, path);
        // A new setup for every entry, so a colour left out falls back to the LevelSetup's own
        // starting value and not to the entry before it.
        LevelSetup setup;
        if (!ReadFields(setupReader, kLevelSetupFields, setup)) return std::nullopt;
        setupReader.WarnAboutUnknownFields();
        settings.Levels.Add(setup);
    }
    reader.WarnAboutUnknownFields();
    return settings;
}

// [SECTION] difficulty.json

// What the game needs of each kind's values, beyond being finite.
enum class CurveRule {
    Any,
    Probability,    // a chance: 0..1 everywhere on the curve
    Positive,       // a multiplier or a period: above 0 on every level
    AtLeastOneRing  // a quota the progress bar divides by: at least 1 ring on every level
};

// Indexed by the DifficultyTypes value, so the rows must stand in the enum's order. The array
// takes its size from the count: a kind added there without a row here would silently get the
// first rule, Any.
constexpr std::array<CurveRule, kDifficultyTypesCount> kCurveRules = {
    CurveRule::Probability,  // Ring
    CurveRule::Probability,  // Obstacle0
    CurveRule::Probability,  // Obstacle1
    CurveRule::Probability,  // Obstacle2
    CurveRule::Probability,  // Obstacle3
    CurveRule::Probability,  // Obstacle4
    CurveRule::Positive,     // RingMovementSpeed: a sway period of 0 divides by zero
    CurveRule::Positive,     // BallSpeed: 0 stops the ball for good
    CurveRule::Probability,  // RingMovement
    CurveRule::Any,          // Curvature: the sign only turns the bends the other way
    CurveRule::AtLeastOneRing,
};

// Enough points that a curve's bulge between two keys cannot hide.
constexpr int kCurveSamples = 1000;

bool ReadKey(ObjectReader& reader, engine::Keyframe& key) {
    // The checks run left to right and stop at the first refusal. A key must give its time and
    // value; a tangent left out keeps the Keyframe's own starting value.
    return reader.Float("time", key.time, FloatRule::Finite, Need::Required) &&
           reader.Float("value", key.value, FloatRule::Finite, Need::Required) &&
           reader.Float("inTangent", key.inTangent, FloatRule::Finite) &&
           reader.Float("outTangent", key.outTangent, FloatRule::Finite);
}

bool ReadCurveKeys(ObjectReader& reader, std::string_view name, engine::AnimationCurve& curve) {
    // The full name is kept because the messages about single keys build on it, as in
    // "difficulties[3].ValueCurve[2].time".
    const std::string field = reader.FieldName(name);
    const Json* keys = reader.Find(name);
    if (keys == nullptr) return Refuse(reader.source(), field, "is missing", "");
    if (!keys->is_array())
        return Refuse(reader.source(), field, "must be an array of keys", Shown(*keys));
    if (keys->empty()) return Refuse(reader.source(), field, "must hold at least one key", "[]");
    // Holds the keys accepted so far; the next key is compared with the last of them. Times must
    // rise strictly, so 0, 0.5, 0.5 is refused at the third key.
    std::vector<engine::Keyframe> read;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const Json& item = (*keys)[i];
        const std::string path = field + "[" + std::to_string(i) + "]";
        if (!item.is_object())
            return Refuse(reader.source(), path, "must be an object", Shown(item));
        ObjectReader keyReader(reader.source(), item, path);
        engine::Keyframe key;
        if (!ReadKey(keyReader, key)) return false;
        // The curve would sort the keys itself; a designer's out-of-order key is a mistake.
        if (!read.empty() && !(key.time > read.back().time))
            return Refuse(reader.source(), path + ".time",
                          "must be later than the key before it at " + Number(read.back().time),
                          Number(key.time));
        keyReader.WarnAboutUnknownFields();
        read.push_back(key);
    }
    // The caller's curve is replaced only now, when every key has been accepted.
    curve = engine::AnimationCurve(read);
    return true;
}

bool CheckProbability(std::string_view source, const std::string& field,
                      const BaseDifficultyScript& script) {
    // Collects 1001 evenly spaced times from 0 to 1, to which the curve's own keys are added. The
    // cast to float comes before the division; in whole numbers every time but the last would be
    // 0.
    std::vector<float> times;
    for (int i = 0; i <= kCurveSamples; ++i)
        times.push_back(static_cast<float>(i) / kCurveSamples);
    for (const engine::Keyframe& key : script.ValueCurve.Keys()) {
        // A key can be a peak lying between two samples, at 0.0005 for instance, so it is tried by
        // itself. Keys outside 0..1 are left out, as this check covers that stretch alone.
        if (key.time >= 0.0f && key.time <= 1.0f) times.push_back(key.time);
    }
    for (const float t : times) {
        const float value = script.ValueCurve.Evaluate(t);
        // Negated so that a NaN, which fails both comparisons, is refused as well. The message
        // gives the first bad time in the list: even samples come first, then keys.
        if (!(value >= 0.0f && value <= 1.0f))
            return Refuse(source, field, "leaves 0..1 at curve time " + Number(t), Number(value));
    }
    return true;
}

// ", below its StartingLevel n" when the level reads 0 only for lying below the curve's range.
std::string BelowStart(const BaseDifficultyScript& script, int level) {
    // From the starting level on, the text is empty and the message ends at the level number;
    // below it, the line gains a part such as ", below its StartingLevel 5", which points to the
    // range and not to the curve's keys.
    if (level >= script.StartingLevel) return "";
    return ", below its StartingLevel " + std::to_string(script.StartingLevel);
}

bool CheckEveryLevel(std::string_view source, const std::string& field, CurveRule rule,
                     const BaseDifficultyScript& script) {
    // Every level from 0 to kLastCheckedLevel is tried, and a curve that runs further is also
    // tried at its MaxLevel. Levels between those two are not evaluated.
    std::vector<int> levels;
    for (int level = 0; level <= kLastCheckedLevel; ++level)
        levels.push_back(level);
    if (script.MaxLevel > kLastCheckedLevel) levels.push_back(script.MaxLevel);
    for (const int level : levels) {
        const float value = script.GetValue(level);
        const std::string at = " at level " + std::to_string(level) + BelowStart(script, level);
        // Comes first and holds for every rule, so the tests below never meet a NaN or an
        // infinity.
        if (!std::isfinite(value))
            return Refuse(source, field, "is not finite" + at, Number(value));
        // The quota is judged after TruncateToInt and not as the raw float, so a value just under
        // 1 does not pass by being close.
        if (rule == CurveRule::AtLeastOneRing && TruncateToInt(value) < 1)
            return Refuse(source, field, "gives fewer than 1 ring" + at, Number(value));
        if (rule == CurveRule::Positive && !(value > 0.0f))
            return Refuse(source, field, "must be positive" + at, Number(value));
    }
    return true;
}

bool ReadCurve(ObjectReader& reader, DifficultyTypes type, BaseDifficultyScript& script) {
    // The name in the file has to repeat the kind that its position implies, so two curves swapped
    // by accident are caught at the first of them.
    const std::string expected = DifficultyTypeName(type);
    std::string name;
    if (!reader.Text("name", name, Need::Required)) return false;
    // The position is the kind: a curve in the wrong place would feed the wrong quantity.
    if (name != expected)
        return Refuse(reader.source(), reader.FieldName("name"),
                      "must be " + expected + ", the kind at this position", "\"" + name + "\"");
    // Both ends of the range are required, and any int is accepted here; what matters is their
    // order, tested next.
    if (!reader.Int("StartingLevel", script.StartingLevel, INT_MIN, Need::Required) ||
        !reader.Int("MaxLevel", script.MaxLevel, INT_MIN, Need::Required))
        return false;
    // Equal ends are allowed and make a range of a single level. This is settled before
    // CheckEveryLevel asks the script for values in that range.
    if (script.MaxLevel < script.StartingLevel)
        return Refuse(reader.source(), reader.FieldName("MaxLevel"),
                      "must not be below StartingLevel " + std::to_string(script.StartingLevel),
                      std::to_string(script.MaxLevel));
    // The keys must be in the script before the checks below, which evaluate the curve.
    if (!ReadCurveKeys(reader, "ValueCurve", script.ValueCurve)) return false;

    // The checks below judge the whole curve, so the line names the curve and its kind.
    const std::string field = reader.path() + " " + expected;
    // The kind's number is the index into the rules, so this relies on the table keeping the
    // enum's order.
    const CurveRule rule = kCurveRules[static_cast<std::size_t>(type)];
    if (rule == CurveRule::Probability && !CheckProbability(reader.source(), field, script))
        return false;
    // A probability curve passes through both checks: its shape over curve time first, then its
    // value on the levels, where it has only to be finite.
    return CheckEveryLevel(reader.source(), field, rule, script);
}

std::optional<ReorderableBaseDifficultyScript> ReadDifficulties(std::string_view text,
                                                                std::string_view source) {
    const std::optional<Json> document = ParseDocument(text, source);
    if (!document) return std::nullopt;
    ObjectReader reader(source, *document, "");
    const Json* curves = reader.Find("difficulties");
    if (curves == nullptr) {
        Refuse(source, "difficulties", "is missing", "");
        return std::nullopt;
    }
    // The message spells out the number 11 while the test uses kDifficultyTypesCount, so the two
    // must be changed together.
    if (!curves->is_array() || curves->size() != kDifficultyTypesCount) {
        Refuse(source, "difficulties",
               "must be an array of exactly 11 curves, one per kind in DifficultyTypes order",
               curves->is_array() ? std::to_string(curves->size()) + " curves" : Shown(*curves));
        return std::nullopt;
    }
    ReorderableBaseDifficultyScript difficulties;
    for (int i = 0; i < kDifficultyTypesCount; ++i) {
        // The cast to an unsigned index picks the array form of nlohmann's operator[], and the
        // size test above keeps the index in range.
        const Json& item = (*curves)[static_cast<std::size_t>(i)];
        const std::string path = "difficulties[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            Refuse(source, path, "must be an object", Shown(item));
            return std::nullopt;
        }
        ObjectReader curveReader(source, item, path);
        // Starts fresh for every kind, so nothing of one curve can carry over into the next.
        BaseDifficultyScript script;
        // The loop's index becomes the kind, which ReadCurve compares with the curve's name and
        // uses to pick its rule. One bad curve ends the whole document.
        if (!ReadCurve(curveReader, static_cast<DifficultyTypes>(i), script)) return std::nullopt;
        curveReader.WarnAboutUnknownFields();
        difficulties.Add(std::move(script));
    }
    reader.WarnAboutUnknownFields();
    return difficulties;
}

// [SECTION] scene.json

// A named part of the document that must be an object; none after its one refusal line.
const Json* Section(ObjectReader& reader, std::string_view name) {
    // The pointer that is returned points into the parsed document and holds as long as the
    // document does. Null means the refusal has been logged, so a caller has just to return.
    const Json* section = reader.Find(name);
    if (section == nullptr) {
        Refuse(reader.source(), reader.FieldName(name), "is missing", "");
        return nullptr;
    }
    if (!section->is_object()) {
        Refuse(reader.source(), reader.FieldName(name), "must be an object", Shown(*section));
        return nullptr;
    }
    return section;
}

// Reads the section's fields, all of them required, and warns about the ones it does not know.
template <class Record, std::size_t N>
bool ReadSection(ObjectReader& reader, std::string_view name,
                 const std::array<Field<Record>, N>& fields, Record& record) {
    const Json* section = Section(reader, name);
    if (section == nullptr) return false;
    // The nested reader starts from the section's name, so a message reads "Camera.followSpeed"
    // and not just the field. It also keeps its own list of known names.
    ObjectReader sectionReader(reader.source(), *section, reader.FieldName(name));
    // Unlike the game settings, a section has no fallback: a table field left out is refused.
    if (!ReadFields(sectionReader, fields, record, Need::Required)) return false;
    sectionReader.WarnAboutUnknownFields();
    return true;
}

// A size is [x, y, z], every component above 0.
bool ReadSize(ObjectReader& reader, std::string_view name, engine::Vector3& size) {
    const std::string field = reader.FieldName(name);
    const Json* value = reader.Find(name);
    // Always required, since there is no Need to pass: a missing size is a refusal.
    if (value == nullptr) return Refuse(reader.source(), field, "is missing", "");
    if (!value->is_array() || value->size() != 3)
        return Refuse(reader.source(), field, "must be an array [x, y, z]", Shown(*value));
    for (int i = 0; i < 3; ++i) {
        const Json& component = (*value)[static_cast<std::size_t>(i)];
        const std::string componentName = field + "[" + std::to_string(i) + "]";
        // Zero is refused along with negative numbers, and the upper bound keeps the cast below
        // within a float. The type comes first, because reading a double from a text would throw.
        if (!component.is_number() ||
            !(component.get<double>() > 0.0 &&
              component.get<double>() <= static_cast<double>(std::numeric_limits<float>::max())))
            return Refuse(reader.source(), componentName, "must be a positive number",
                          Shown(component));
        // Written component by component, so a refusal at the third leaves the first two changed;
        // ReadSceneTuning then drops the whole scene.
        size[i] = static_cast<float>(component.get<double>());
    }
    return true;
}

const auto kBallFields = std::to_array<Field<BallTuning>>({
    Entry("Radius", &BallTuning::Radius, FloatRule::Positive),
    Entry("BonesPerSecond", &BallTuning::BonesPerSecond, 1),
    Entry("SideLimit", &BallTuning::SideLimit, FloatRule::NonNegative),
    Entry("SideForce", &BallTuning::SideForce, FloatRule::NonNegative),
});

// Heights, angles and offsets may have either sign, while the fields of view, the far plane and
// the follow speed have to be above 0.
const auto kCameraFields = std::to_array<Field<CameraTuning>>({
    Entry("fieldOfView", &CameraTuning::fieldOfView, FloatRule::Positive),
    Entry("farClipPlane", &CameraTuning::farClipPlane, FloatRule::Positive),
    Entry("PointHeight", &CameraTuning::PointHeight, FloatRule::Finite),
    Entry("PointAngle", &CameraTuning::PointAngle, FloatRule::Finite),
    Entry("followSpeed", &CameraTuning::followSpeed, FloatRule::Positive),
    Entry("bonusStageFOV", &CameraTuning::bonusStageFOV, FloatRule::Positive),
    Entry("bonusStageCameraZOffset", &CameraTuning::bonusStageCameraZOffset, FloatRule::Finite),
});

// A pool of none would leave the scene without the objects it hands out.
const auto kPoolFields = std::to_array<Field<PoolTuning>>({
    Entry("RoadPartSegments", &PoolTuning::RoadPartSegments, 1),
    Entry("Rings", &PoolTuning::Rings, 1),
    Entry("BonusRingStages", &PoolTuning::BonusRingStages, 1),
    Entry("SoundObjects", &PoolTuning::SoundObjects, 1),
});

// Holds the figures every effect must give. Rate is not among them because ReadFields applies one
// Need to the whole table; ReadParticles reads it separately as optional.
const auto kParticleFields = std::to_array<Field<EffectFigures>>({
    Entry("Burst", &EffectFigures::Burst, 0),
    Entry("Speed", &EffectFigures::Speed, FloatRule::NonNegative),
    Entry("Size", &EffectFigures::Size, FloatRule::Positive),
    Entry("Lifetime", &EffectFigures::Lifetime, FloatRule::Positive),
});

// Ties a name in the document to the member it fills, so that ReadBallAnim can treat the curves in
// one loop.
struct NamedCurve {
    const char* name;
    engine::AnimationCurve BallAnimTuning::*curve;
};
// The size is written out, so a new curve needs both a row and a higher count. A count above the
// number of rows would leave an entry with a null name at the end.
constexpr std::array<NamedCurve, 6> kBallAnimCurves = {{
    {"ballY", &BallAnimTuning::ballY},
    {"ballScaleX", &BallAnimTuning::ballScaleX},
    {"ballScaleY", &BallAnimTuning::ballScaleY},
    {"leapBallY", &BallAnimTuning::leapBallY},
    {"leapBallScaleX", &BallAnimTuning::leapBallScaleX},
    {"leapBallScaleY", &BallAnimTuning::leapBallScaleY},
}};

struct NamedEffect {
    const char* name;
    EffectFigures ParticleTuning::*effect;
};
// As with the curves, the count has to match the rows. The order decides nothing but which faulty
// effect is reported first.
constexpr std::array<NamedEffect, 17> kEffects = {{
    {"Splash", &ParticleTuning::Splash},
    {"Pop", &ParticleTuning::Pop},
    {"PerfectSplash", &ParticleTuning::PerfectSplash},
    {"BonusSplash", &ParticleTuning::BonusSplash},
    {"FinalBonusSplash", &ParticleTuning::FinalBonusSplash},
    {"Revive", &ParticleTuning::Revive},
    {"RevivePop", &ParticleTuning::RevivePop},
    {"Drop", &ParticleTuning::Drop},
    {"TrailSplash", &ParticleTuning::TrailSplash},
    {"Trail", &ParticleTuning::Trail},
    {"SplatPaint", &ParticleTuning::SplatPaint},
    {"SplatTrail", &ParticleTuning::SplatTrail},
    {"Confetti", &ParticleTuning::Confetti},
    {"SpeedLines", &ParticleTuning::SpeedLines},
    {"PraiseBurst", &ParticleTuning::PraiseBurst},
    {"GemBurst", &ParticleTuning::GemBurst},
    {"GemSparkles", &ParticleTuning::GemSparkles},
}};

bool ReadBallAnim(ObjectReader& reader, BallAnimTuning& anim) {
    const Json* section = Section(reader, "BallAnim");
    if (section == nullptr) return false;
    ObjectReader curves(reader.source(), *section, reader.FieldName("BallAnim"));
    for (const NamedCurve& named : kBallAnimCurves) {
        // Each curve must be present, because ReadCurveKeys refuses a missing one. Beyond the
        // keys' own checks, their values are not limited, unlike those of the difficulty curves.
        if (!ReadCurveKeys(curves, named.name, anim.*named.curve)) return false;
    }
    curves.WarnAboutUnknownFields();
    return true;
}

bool ReadDetector(ObjectReader& reader, DetectorTuning& detector) {
    const Json* section = Section(reader, "Detector");
    if (section == nullptr) return false;
    ObjectReader fields(reader.source(), *section, reader.FieldName("Detector"));
    // Read by hand and not from a table, as a Field entry has no place for a vector. If the size
    // is refused, the lag is not looked at.
    if (!ReadSize(fields, "HalfExtents", detector.HalfExtents) ||
        !fields.Float("Lag", detector.Lag, FloatRule::NonNegative, Need::Required))
        return false;
    fields.WarnAboutUnknownFields();
    return true;
}

bool ReadParticles(ObjectReader& reader, ParticleTuning& particles) {
    const Json* section = Section(reader, "Particles");
    if (section == nullptr) return false;
    ObjectReader effects(reader.source(), *section, reader.FieldName("Particles"));
    for (const NamedEffect& named : kEffects) {
        // Looked up within the Particles reader, so every listed effect must be there as an
        // object, and a name that is not listed is warned about after the loop.
        const Json* item = Section(effects, named.name);
        if (item == nullptr) return false;
        // Carries the path a level deeper, which gives names such as "Particles.Splash.Burst" in
        // the messages.
        ObjectReader fields(reader.source(), *item, effects.FieldName(named.name));
        // A reference into the caller's tuning: the figures are stored in place as they are read,
        // without a copy back.
        EffectFigures& effect = particles.*named.effect;
        // Only the streaming effects have a rate; a burst leaves it out.
        if (!ReadFields(fields, kParticleFields, effect, Need::Required) ||
            !fields.Float("Rate", effect.Rate, FloatRule::NonNegative))
            return false;
        fields.WarnAboutUnknownFields();
    }
    effects.WarnAboutUnknownFields();
    return true;
}

std::optional<SceneTuning> ReadSceneTuning(std::string_view text, std::string_view source) {
    const std::optional<Json> document = ParseDocument(text, source);
    if (!document) return std::nullopt;
    ObjectReader reader(source, *document, "");
    SceneTuning scene;
    // The sections are read in this order, and the first refusal ends the chain, so later sections
    // are not judged until the earlier ones are right.
    if (!ReadSection(reader, "Ball", kBallFields, scene.Ball) ||
        !ReadBallAnim(reader, scene.BallAnim) || !ReadDetector(reader, scene.Detector) ||
        !ReadSection(reader, "Camera", kCameraFields, scene.Camera) ||
        !ReadSection(reader, "Pools", kPoolFields, scene.Pools) ||
        !ReadParticles(reader, scene.Particles))
        return std::nullopt;
    // Runs once all six sections have been asked for; before that, their names would be reported
    // as unknown.
    reader.WarnAboutUnknownFields();
    return scene;
}

std::optional<std::string> ReadRemoteSwitch(std::string_view text, std::string_view source) {
    const std::optional<Json> document = ParseDocument(text, source);
    if (!document) return std::nullopt;
    ObjectReader reader(source, *document, "");
    // Stays empty when the field is absent. An empty text is a successful answer, different from
    // nullopt, which means the document was refused.
    std::string url;
    if (const Json* value = reader.Find("ServerUrl")) {
        if (!value->is_string()) {
            Refuse(source, "ServerUrl", "must be a string", Shown(*value));
            return std::nullopt;
        }
        url = value->get<std::string>();
    }
    reader.WarnAboutUnknownFields();
    if (url.empty()) return url;
    // A web address (the engine's rule: a host, no spaces or control characters) of the form
    // https://HOST[:PORT]/s/SwitchingState.aspx, nothing else: the answer sets what the game
    // sends its host, so it never travels in the clear.
    constexpr std::string_view kScheme = "https://";
    // Skips the scheme's 8 characters, so that the first slash found is the one after the host and
    // port. A text that is shorter, or has no path, gives npos.
    const std::size_t path = url.find('/', kScheme.size());
    // rfind from position 0 tests whether the text starts with the scheme. The npos test has to
    // stand before substr, which would throw for it. The path must match in full, so a query added
    // to its end is refused.
    const bool https = url.rfind(kScheme, 0) == 0 && engine::IsWebAddress(url) &&
                       path != std::string::npos && url.substr(path) == Const::kServerPath;
    if (!https) {
        Refuse(source, "ServerUrl",
               "must be empty or an https address whose path is " + std::string(Const::kServerPath),
               url);
        return std::nullopt;
    }
    return url;
}

// [SECTION] ads.json

// The account's settings are never shown in a refusal: the line names the field and the rule.
bool WithheldRefusal(std::string_view source, std::string_view field, std::string_view problem) {
    return Refuse(source, field, problem, "value withheld");
}

bool ReadAdUnits(ObjectReader& reader, std::string_view name, std::vector<std::string>& units) {
    const Json* value = reader.Find(name);
    const std::string field = reader.FieldName(name);
    if (value == nullptr) return WithheldRefusal(reader.source(), field, "is missing");
    if (!value->is_array() || value->empty())
        return WithheldRefusal(reader.source(), field, "must be a list of at least one ad unit id");
    // The ids are collected apart and handed over when the last one has passed, so a refusal
    // leaves the caller's list as it was.
    std::vector<std::string> read;
    for (std::size_t i = 0; i < value->size(); ++i) {
        // get_ref throws for a value that is not a text, hence the type test before it. The index
        // in the message tells which id is wrong without showing it.
        const Json& id = (*value)[i];
        if (!id.is_string() || !AdsSettings::IsAdUnitId(id.get_ref<const std::string&>()))
            return WithheldRefusal(reader.source(), field + "[" + std::to_string(i) + "]",
                                   "must be 16 lower-case hexadecimal digits");
        read.push_back(id.get<std::string>());
    }
    units = std::move(read);
    return true;
}

std::optional<AdsSettings> ReadAdsSettings(std::string_view text, std::string_view source) {
    // The false keeps the parser's reason out of the log, since that message quotes part of the
    // text and could show a key.
    const std::optional<Json> document = ParseDocument(text, source, false);
    if (!document) return std::nullopt;
    ObjectReader reader(source, *document, "");
    AdsSettings ads;
    const Json* key = reader.Find("SdkKey");
    if (key == nullptr) {
        WithheldRefusal(source, "SdkKey", "is missing");
        return std::nullopt;
    }
    // The type test must come first, as get_ref throws for anything but a text. The message states
    // the rule and leaves the value out.
    if (!key->is_string() || !AdsSettings::IsSdkKey(key->get_ref<const std::string&>())) {
        WithheldRefusal(source, "SdkKey", "must be 86 letters, digits, '-' or '_'");
        return std::nullopt;
    }
    ads.SdkKey = key->get<std::string>();
    if (!ReadAdUnits(reader, "BannerAdUnits", ads.BannerAdUnits) ||
        !ReadAdUnits(reader, "InterstitialAdUnits", ads.InterstitialAdUnits) ||
        !ReadAdUnits(reader, "RewardedVideoAdUnits", ads.RewardedVideoAdUnits))
        return std::nullopt;
    // The warnings name unknown fields but do not show their values, so this keeps to the rule of
    // withholding too.
    reader.WarnAboutUnknownFields();
    return ads;
}

// [SECTION] Files

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string_view source) {
    // Binary mode hands the bytes on as they are, with no change of line endings on platforms that
    // translate them.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Refuse(source, "the file", "cannot be opened", path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    // For an empty file this sets the fail bit of `text` and not the bad bit of `file`, so the
    // result is an empty text, which the JSON parser then refuses.
    text << file.rdbuf();
    if (file.bad()) {
        Refuse(source, "the file", "cannot be read", path.string());
        return std::nullopt;
    }
    // Calling str on an rvalue lets the stream give up its buffer without copying the whole file.
    return std::move(text).str();
}

}  // namespace

std::optional<GameSettings> ParseGameSettings(std::string_view text, std::string_view source) {
    // The lambda may capture by reference because Guarded calls it before returning; the text is
    // not needed after that, as the settings hold their own values.
    return Guarded(source, [&] { return ReadGameSettings(text, source); });
}

std::optional<LevelSettings> ParseLevelSettings(std::string_view text, std::string_view source) {
    return Guarded(source, [&] { return ReadLevelSettings(text, source); });
}

std::optional<ReorderableBaseDifficultyScript> ParseDifficulties(std::string_view text,
                                                                 std::string_view source) {
    return Guarded(source, [&] { return ReadDifficulties(text, source); });
}

std::optional<SceneTuning> ParseSceneTuning(std::string_view text, std::string_view source) {
    return Guarded(source, [&] { return ReadSceneTuning(text, source); });
}

std::optional<std::string> ParseRemoteSwitch(std::string_view text, std::string_view source) {
    // Three outcomes reach the caller: nullopt for a refused document, an empty text for no
    // server, and otherwise an address that passed the checks.
    return Guarded(source, [&] { return ReadRemoteSwitch(text, source); });
}

std::optional<AdsSettings> ParseAdsSettings(std::string_view text, std::string_view source) {
    return Guarded(source, [&] { return ReadAdsSettings(text, source); });
}

std::optional<DesignerData> LoadDesignerData(const std::filesystem::path& folder) {
    // Works with every parser here: the return type is taken from an unevaluated call, so each
    // load gives back that parser's own optional. A file that cannot be read ends as the same
    // nullopt as one that is refused.
    const auto load = [&folder](const char* fileName, auto parse) -> decltype(parse({}, {})) {
        const std::filesystem::path path = folder / fileName;
        // generic_string writes the path with forward slashes, so the messages look the same on
        // every platform.
        const std::string source = path.generic_string();
        const std::optional<std::string> text =
            Guarded(source, [&] { return ReadFile(path, source); });
        if (!text) return std::nullopt;
        return parse(*text, source);
    };
    DesignerData data;
    // The files are loaded one after another, and the first failure ends the load. With two faulty
    // files, the second is reported once the first has been put right.
    auto settings = load(kGameSettingsFile, ParseGameSettings);
    if (!settings) return std::nullopt;
    auto levels = load(kLevelSettingsFile, ParseLevelSettings);
    if (!levels) return std::nullopt;
    auto difficulties = load(kDifficultyFile, ParseDifficulties);
    if (!difficulties) return std::nullopt;
    auto scene = load(kSceneFile, ParseSceneTuning);
    if (!scene) return std::nullopt;
    auto ads = load(kAdsFile, ParseAdsSettings);
    if (!ads) return std::nullopt;
    // The parts are moved in when the five required files have all been read; until then, `data`
    // holds none of them.
    data.settings = std::move(*settings);
    data.levelSettings = std::move(*levels);
    data.difficulties = std::move(*difficulties);
    data.scene = std::move(*scene);
    // This file alone may be missing, and serverUrl then keeps its starting value. When it is
    // there it must be valid: a refused address fails the whole load and is not passed over.
    if (std::filesystem::exists(folder / kRemoteSwitchFile)) {
        auto url = load(kRemoteSwitchFile, ParseRemoteSwitch);
        if (!url) return std::nullopt;
        data.serverUrl = std::move(*url);
    }
    data.ads = std::move(*ads);
    return data;
}

}  // namespace ZelvoGames
