#include "services/AdsManagerInfo.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/debug/Log.h"
#include "engine/platform/MainThread.h"

namespace ZelvoGames {
namespace {

// Until the host joins: no ad is shown, and every video is reported watched through the host's
// entry point, a frame later, as a real host would at the earliest. Interstitials are not
// answered: there is nothing to close. Nothing here touches the heap once the main thread's
// queue has room, so a continue costs steady play no allocation.
class StandInHost final : public AdsManagerInfo::Host {
public:
    void ReceiveMessage(const std::string& json) override {
        if (json.find(R"("cmd":"6")") == std::string::npos) return;
        engine::MainThread().Post([] {
            if (AdsManagerInfo* bridge = AdsManagerInfo::Instance()) bridge->ReceiveVideoReward();
        });
    }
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

}  // namespace

void AdsManagerInfo::Init() {
    if (!host) host = std::make_shared<StandInHost>();
    message_.reserve(kMessageCapacity);
}

void AdsManagerInfo::SetHost(std::shared_ptr<Host> value) {
    host = value ? std::move(value) : std::make_shared<StandInHost>();
}

void AdsManagerInfo::PlayAdsVideo(std::function<void()> onSuccessful) {
    onRewardedSuccessful = std::move(onSuccessful);
    Send("6");
}

void AdsManagerInfo::AddInsertScreenAds(std::function<void()> onSuccessful,
                                        const std::string& name) {
    onRewardedSuccessful = std::move(onSuccessful);
    Send("7", name);
}

void AdsManagerInfo::Send(std::string_view cmd, std::string_view name) {
    ++requests;
    // Written by hand into a kept buffer: members in their order, every value a string.
    message_.clear();
    message_ += R"({"cmd":")";
    message_ += cmd;
    message_ += '"';
    if (!name.empty()) {
        message_ += R"(,"name":")";
        AppendEscaped(message_, name);
        message_ += '"';
    }
    message_ += '}';
    if (!host) Init();
    host->ReceiveMessage(message_);
}

void AdsManagerInfo::ReceiveJavaMessage(std::string mes) {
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
    if (!message.contains("cmd")) return;
    const std::string& cmd = message["cmd"].get_ref<const std::string&>();
    const bool success = message.contains("flag") && message["flag"].get<std::string>() == "1";
    if (cmd == std::to_string(CMD_CLOSE_INTERSTITIAL)) {
        if (success) {
            ReceiveVideoReward();
        } else {
            ReceiveVideoFail();
        }
    } else if (cmd == std::to_string(CMD_CLOSE_VIEDO) && success) {
        // A failed video changes nothing: the request stays pending, and the screen that asked
        // keeps its own way out.
        ReceiveVideoReward();
    }
}

void AdsManagerInfo::ReceiveVideoReward() {
    // Cleared before it runs: the action may ask for the next video.
    std::function<void()> action = std::exchange(onRewardedSuccessful, nullptr);
    if (action) action();
}

void AdsManagerInfo::ReceiveVideoFail() {
    std::function<void()> action = std::exchange(onRewardedFail, nullptr);
    if (action) action();
}

}  // namespace ZelvoGames
