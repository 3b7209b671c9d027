#include "services/AdsManagerInfo.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/debug/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/util/CharConv.h"
#include "ui/LangMgr.h"

namespace ZelvoGames {
namespace {

// What a reply line of the log shows at most of a reply that is too long to be one.
constexpr std::size_t kLoggedReplyBytes = 96;
// What the log shows at most of the remote switch's answer.
constexpr std::size_t kLoggedAnswerBytes = 1000;

// With no host activity (a bare test, a build without one): no ad is shown, and every video is
// reported watched through the listener, as a host would at the earliest. Interstitials are not
// answered: there is nothing to close.
class StandInHost final : public AdsManagerInfo::Host {
public:
    void SetListener(std::shared_ptr<engine::HostListener> value) override {
        listener = std::move(value);
    }
    void ReceiveMessage(const std::string& json) override {
        if (json == R"({"cmd":"6"})" && listener) listener->OnMessage(R"({"cmd":"8","flag":"1"})");
    }

private:
    std::shared_ptr<engine::HostListener> listener;
};

// A JSON string's contents, escaped.
void AppendEscaped(std::string& out, std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
}

// A decimal number, the whole text of it.
std::optional<int> Decimal(std::string_view text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

std::string Cut(std::string_view text, std::size_t most) {
    if (text.size() <= most) return std::string(text);
    return std::string(text.substr(0, most)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// A reply that is too long to be read: what the log keeps of it.
std::string Oversized(const std::string& mes) {
    return Cut(mes, kLoggedReplyBytes);
}

bool SceneLoaded(const engine::World& world, int handle) {
    const engine::SceneManager& scenes = world.scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i) {
        const engine::Scene* scene = scenes.GetSceneAt(i);
        if (scene != nullptr && scene->handle() == handle) return scene->isLoaded();
    }
    return false;
}

// The switch's status: "1" is on. Anything else than a string stops the reading.
enum class Status : std::uint8_t { On, Off, Unreadable };
Status ReadStatus(const nlohmann::json& holder) {
    const auto it = holder.find("status");
    if (it == holder.end() || !it->is_string()) return Status::Unreadable;
    const std::optional<int> value = Decimal(it->get_ref<const std::string&>());
    if (!value) return Status::Unreadable;
    return *value == 1 ? Status::On : Status::Off;
}

}  // namespace

void Const::Reset() noexcept {
    SERVER_URL.clear();
    adShow = false;
    permanent_banner = false;
    forceToExit = false;
    autoVedio = false;
    AdsManagerInfo::hasInit_ = false;
}

void ExActivityListener::OnMessage(std::string message) {
    // The host calls from its own thread; the log and the game are the main thread's.
    if (message.size() > AdsManagerInfo::kMaxReplyBytes) {
        std::string shown = Oversized(message);
        engine::MainThread().Post([shown = std::move(shown)] {
            engine::Debug::Log("==============" + shown);
            engine::Debug::Log("======================ReceiveJavaMessage erro " + shown);
        });
        return;
    }
    engine::MainThread().Post([message = std::move(message)] {
        engine::Debug::Log("==============" + message);
        if (AdsManagerInfo* bridge = AdsManagerInfo::Instance()) bridge->Handle(message);
    });
}

engine::HttpOptions AdsManagerInfo::DefaultServerHttpOptions() {
    engine::HttpOptions options;
    options.connectTimeout = std::chrono::milliseconds(3000);
    options.totalTimeout = std::chrono::milliseconds(5000);
    options.maxBodyBytes = kMaxServerAnswerBytes;
    options.maxParallel = 1;
    return options;
}

void AdsManagerInfo::Init() {
    LangMgr::Instance().init();
    message_.reserve(128);
    SetHost(engine::CurrentActivity());
    if (Const::SERVER_URL.empty()) {
        CheckInit();
    } else {
        // The switch's exit flag goes into the init command, so the command waits for its answer
        // (at most the request's time-out).
        RequestServer();
        if (!serverPending_) CheckInit();
    }
}

void AdsManagerInfo::SetHost(std::shared_ptr<Host> value) {
    host = value ? std::move(value) : std::make_shared<StandInHost>();
    host->SetListener(std::make_shared<ExActivityListener>());
}

void AdsManagerInfo::CheckInit() {
    engine::Debug::Log(std::string("==================================checkInit ") +
                       (hasInit_ ? "True" : "False"));
    if (hasInit_) return;
    hasInit_ = true;
    Send({{"cmd", "2"}, {"exit", Const::forceToExit ? "1" : "0"}});
}

void AdsManagerInfo::PlayAdsVideo(Action onSuccessful) {
    Store(onRewardedSuccessful, std::move(onSuccessful));
    Send({{"cmd", "6"}});
}

void AdsManagerInfo::PlayAdsVideoFail(Action onFail) {
    Store(onRewardedFail, std::move(onFail));
    Send({{"cmd", "-6"}});
}

void AdsManagerInfo::AddInsertScreenAds(Action onSuccessful, const std::string& name) {
    Store(onInterstitialClosed, std::move(onSuccessful));
    Send({{"cmd", "7"}, {"name", name}});
}

void AdsManagerInfo::ShowBanner(Action onSuccessful) {
    Store(onBanner, std::move(onSuccessful));
    Send({{"cmd", "10"}});
}

void AdsManagerInfo::HideBanner(Action onSuccessful) {
    Store(onBanner, std::move(onSuccessful));
    Send({{"cmd", "11"}});
}

void AdsManagerInfo::Store(Slot& slot, Action action) {
    const engine::Scene* scene = world().scenes().GetActiveScene();
    slot.action = std::move(action);
    slot.scene = scene != nullptr ? scene->handle() : 0;
}

void AdsManagerInfo::Send(std::initializer_list<Member> members) {
    ++requests;
    // Written by hand into a kept buffer: members in their order, every value a string.
    message_.clear();
    message_ += '{';
    bool first = true;
    for (const auto& [key, value] : members) {
        if (!first) message_ += ',';
        first = false;
        message_ += '"';
        AppendEscaped(message_, key);
        message_ += R"(":")";
        AppendEscaped(message_, value);
        message_ += '"';
    }
    message_ += '}';
    if (!host) SetHost(engine::CurrentActivity());
    host->ReceiveMessage(message_);
}

void AdsManagerInfo::ReceiveJavaMessage(std::string mes) {
    if (mes.size() > kMaxReplyBytes) {
        std::string shown = Oversized(mes);
        engine::MainThread().Post([shown = std::move(shown)] {
            engine::Debug::Log("======================ReceiveJavaMessage erro " + shown);
        });
        return;
    }
    // The bridge is looked up when the reply is handled: one that is gone by then hears nothing.
    engine::MainThread().Post([mes = std::move(mes)] {
        if (AdsManagerInfo* bridge = Instance()) bridge->Handle(mes);
    });
}

void AdsManagerInfo::Handle(const std::string& mes) {
    const nlohmann::json message = nlohmann::json::parse(mes, nullptr, false);
    bool strings = message.is_object();
    if (strings) {
        for (const auto& member : message.items())
            strings = strings && member.value().is_string();
    }
    if (!strings) {
        engine::Debug::Log("======================ReceiveJavaMessage erro " + mes);
        return;
    }
    const auto cmdMember = message.find("cmd");
    if (cmdMember == message.end()) {
        engine::Debug::Log("The host's reply has no cmd; dropped: " + mes);
        return;
    }
    const std::optional<int> cmd = Decimal(cmdMember->get_ref<const std::string&>());
    if (!cmd) {
        engine::Debug::Log("The host's reply has a cmd that is not a number; dropped: " + mes);
        return;
    }
    const auto flag = message.find(Const::FLAG);
    const bool success =
        flag != message.end() && flag->get_ref<const std::string&>() == Const::FLAG_TRUE;
    if (*cmd == Const::CMD_CLOSE_INTERSTITIAL) {
        // A failed interstitial leaves its action waiting for a later close.
        if (success) Run(onInterstitialClosed, mes);
    } else if (*cmd == Const::CMD_CLOSE_VIEDO) {
        // A failed video leaves its reward waiting; the screen that asked keeps its own way out.
        Run(success ? onRewardedSuccessful : onRewardedFail, mes);
    }
}

void AdsManagerInfo::Run(Slot& slot, std::string_view reply) {
    // Taken and cleared before it runs: the action may ask for the next video.
    Slot taken = std::exchange(slot, Slot{});
    if (!taken.action) return;
    if (taken.scene != 0 && !SceneLoaded(world(), taken.scene)) {
        engine::Debug::Log("The host's reply " + std::string(reply) +
                           " came after the scene that asked for it was unloaded; dropped.");
        return;
    }
    taken.action();
}

void AdsManagerInfo::ReceiveVideoReward() {
    Run(onRewardedSuccessful, "(video reward)");
}

void AdsManagerInfo::ReceiveVideoFail() {
    Run(onRewardedFail, "(video failure)");
}

void AdsManagerInfo::RequestServer() {
    if (Const::SERVER_URL.empty() || serverPending_) return;
    serverPending_ = true;
    StartRoutine(AskServer());
}

engine::Routine AdsManagerInfo::AskServer() {
    // The client lives with this routine: destroying the bridge abandons the request with it.
    auto client = std::make_shared<engine::HttpClient>(serverHttpOptions);
    auto result = std::make_shared<std::optional<engine::HttpResult>>();
    client->PostForm(Const::SERVER_URL,
                     {{"gameid", std::to_string(Const::GAME_ID)},
                      {"platid", std::to_string(Const::PLAT_ID)},
                      {"versionnumber", std::to_string(Const::VERSION_CODE)}},
                     [result](const engine::HttpResult& r) { *result = r; });
    while (!result->has_value()) {
        co_await engine::NextFrame{};
        client->Poll();
    }
    serverPending_ = false;
    const engine::HttpResult& answer = **result;
    if (!answer.ok) {
        engine::Debug::Log("RequestServer: " + answer.error);
    } else {
        engine::Debug::Log("===================" + Cut(answer.text(), kLoggedAnswerBytes));
        ReadServerAnswer(answer.text());
    }
    CheckInit();
}

bool AdsManagerInfo::ReadServerAnswer(std::string_view text) {
    const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (!answer.is_object()) {
        engine::Debug::Log("RequestServer: the answer is not a JSON object; the switches stay.");
        return false;
    }
    // The record's text members: one of another type fails the record as a whole.
    for (const char* name : {"gameid", "gamename", "platid", "platname", "Versionnumber"}) {
        const auto it = answer.find(name);
        if (it != answer.end() && !it->is_string()) {
            engine::Debug::Log(std::string("RequestServer: the answer's ") + name +
                               " is not a string; the switches stay.");
            return false;
        }
    }
    if (ReadStatus(answer) != Status::On) return true;
    Const::adShow = true;
    const auto data = answer.find("data");
    if (data == answer.end()) return true;
    if (!data->is_object()) {
        engine::Debug::Log("RequestServer: the answer's data is not an object; reading stops.");
        return true;
    }
    // In this order; reading stops at the first status that cannot be read, and what was set
    // before it stays set.
    const std::pair<const char*, bool*> features[] = {
        {"1002", &Const::permanent_banner},
        {"1011", &Const::forceToExit},
        {"1014", &Const::autoVedio},
    };
    for (const auto& [id, flag] : features) {
        const auto entry = data->find(id);
        if (entry == data->end()) continue;
        const Status status = entry->is_object() ? ReadStatus(*entry) : Status::Unreadable;
        if (status == Status::Unreadable) {
            engine::Debug::Log(std::string("RequestServer: feature ") + id +
                               " has no readable status; reading stops.");
            return true;
        }
        *flag = status == Status::On;
    }
    return true;
}

}  // namespace ZelvoGames
