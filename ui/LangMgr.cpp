/*
 * Translates interface texts through two maps built from constant tables. The tables hold views of
 * string literals; init copies them into owned strings, the Chinese text under each key in one map
 * and the key under itself in the other. getWord then picks a map by isCn and falls back to the
 * key, so a caption without a row still shows readable wording. A new text therefore needs only a
 * row whose key matches the caller's string exactly.
 */
#include "ui/LangMgr.h"

#include <array>
#include <span>
#include <utility>

namespace ZelvoGames {

namespace {

using Row = std::pair<std::string_view, std::string_view>;

// Keys are exact: the two "TAP TO ..." captions end with a space, and case matters.
constexpr std::array kChinese{
    Row{"SETTINGS", "设置"},
    Row{"CLOSE", "关闭"},
    Row{"TOUCH TO START", "点击开始"},
    Row{"Road", "关卡"},
    Row{"NICE!", "漂亮！"},
    Row{"GOOD!", "很好！"},
    Row{"GREAT!", "非常棒！"},
    Row{"PERFECT!", "完美！"},
    Row{"AWESOME!", "令人惊讶！"},
    Row{"INCREDIBLE!", "不可思议！"},
    Row{"EXCELLENT!", "太秀了！"},
    Row{"Completed", "完成"},
    Row{"CANCEL", "取消"},
    Row{"Score", "得分"},
    Row{"TAP TO RESTART ", "点击重新开始"},
    Row{"Completed!", "闯关成功！"},
    Row{"Continue?", "继续吗"},
    Row{"TAP TO CONTINUE ", "点击继续"},
    Row{"No Thanks", "不了，谢谢！"},
    Row{"USING", "使用"},
    Row{"USE", "使用"},
    Row{"FOLLOW ZELVO games", "关注 ZELVO 游戏"},
    Row{"FOLLOW plumwick", "随着键位移动"},
    Row{"CUSTOMIZE", "定制"},
    Row{"BALL", "球"},
    Row{"BULLSEYE", "正中靶心！"},
    Row{"GREAT", "很棒"},
    Row{"GOOD", "漂亮"},
    Row{"Continue", "继续"},
    Row{"Unlock New Road", "解锁新的道路"},
    Row{"Unlock New Ball", "解锁新的球"},
    Row{"Total Rewards", "奖励汇总"},
    Row{"Loading Content", "正在加载"},
    Row{"NEXT", "下一步"},
    Row{"Claim", "领取"},
    Row{"ALERT", "提示"},
    Row{"UPGRADE", "升级"},
    // Rows of a shooting game that share the table; no screen of this game shows them.
    Row{"EVERY GUN IS UNIQUE AND POWERFUL", "每把枪都独一无二，威力强大"},
    Row{"Bullets", "子弹"},
    Row{"Head Shot", "爆头"},
    Row{"Dragunov", "德拉贡诺夫"},
    Row{"M14EBR", "M14EBR"},
    Row{"AM RifleAM", "反器材步枪"},
    Row{"Carbine", "卡宾枪"},
    Row{"Sniper", "狙击枪"},
    Row{"Easy", "简单"},
    Row{"Medium", "中等"},
    Row{"Difficult", "困难"},
    Row{"Enemy Escaped..!!", "敌人逃跑了！！"},
    Row{"Enemy got Alerted..!!", "敌人发现你了！！"},
    Row{"Shoot Enemy With Only Headshots..!!", "只能爆头射杀敌人！！"},
    Row{"You Killed Civilians..!!", "你误杀了平民！！"},
    Row{"Enemy Escaped", "敌人逃跑了"},
    Row{"You are Dead..!!", "你阵亡了！！"},
    Row{"You Killed Police..!!", "你击毙了警察！！"},
    Row{"You Shot Police..!!", "你射伤了警察！！"},
    Row{"Thank You For Downloading", "感谢下载"},
    Row{"Claim Your Welcome Bonus of", "领取你的欢迎奖励："},
};

// The words of this game's own popups, in the same table.
constexpr std::array kGameWords{
    Row{"SOUND", "声音"},
    Row{"HAPTICS", "振动"},
    Row{"ON", "开"},
    Row{"OFF", "关"},
    Row{"PRIVACY", "隐私"},
    Row{"BUY", "购买"},
    Row{"OK", "好的"},
    Row{"Enjoying the game?", "喜欢这个游戏吗？"},
    Row{"Rate us", "给我们打个分吧"},
    Row{"BEST SCORES", "最高分"},
    Row{"No scores yet", "还没有成绩"},
    Row{"STORE", "商店"},
    Row{"ROAD", "道路"},
    Row{"IN USE", "使用中"},
};

// The consent dialog and banner. Their texts are formats: {0} is the game's name and {1} its
// colour, and the partners' names link to their policies, so tags and names stay as they are.
constexpr std::array kConsentWords{
    Row{"Your privacy", "您的隐私"},
    Row{"Thanks for playing <color=#{1}>{0}</color>!\n"
        "We and our partners use your device's advertising identifier to show you ads that suit "
        "you, and play data to make the game better.\n"
        "You can change your choice at any time in the settings.",
        "感谢您游玩<color=#{1}>{0}</color>！\n"
        "我们和合作伙伴会使用您设备的广告标识符，为您展示更合适的广告，并借助游戏数据让游戏变得更好"
        "。\n"
        "您可以随时在设置中更改您的选择。"},
    Row{"Agree", "同意"},
    Row{"Learn more", "了解更多"},
    Row{"Our partners", "我们的合作伙伴"},
    Row{"To keep <color=#{1}>{0}</color> free, we show ads and study how the game is played with "
        "these partners:\n"
        "Ads: <color=#2F7FD8><link=applovin-privacy>AppLovin</link></color>, <color=#2F7FD8>"
        "<link=mopub-partners>MoPub partners</link></color>, <color=#2F7FD8><link=facebook>"
        "Facebook</link></color>, <color=#2F7FD8><link=google>Google</link></color>\n"
        "Analytics: <color=#2F7FD8><link=tenjin>Tenjin</link></color>, <color=#2F7FD8>"
        "<link=gameanalytics>GameAnalytics</link></color>\n"
        "Tap a name to read its privacy policy, and ours: <color=#2F7FD8><link=plumwick>"
        "Plumwick privacy policy</link></color>.",
        "为了让<color=#{1}>{0}</color>保持免费，我们与以下伙伴合作展示广告、分析数据：\n"
        "广告：<color=#2F7FD8><link=applovin-privacy>AppLovin</link></color>、<color=#2F7FD8>"
        "<link=mopub-partners>MoPub 合作伙伴</link></color>、<color=#2F7FD8><link=facebook>"
        "Facebook</link></color>、<color=#2F7FD8><link=google>Google</link></color>\n"
        "分析：<color=#2F7FD8><link=tenjin>Tenjin</link></color>、<color=#2F7FD8>"
        "<link=gameanalytics>GameAnalytics</link></color>\n"
        "点击名称即可查看其隐私政策，以及我们的<color=#2F7FD8><link=plumwick>"
        "Plumwick 隐私政策</link></color>。"},
    Row{"Manage choices", "管理选项"},
    Row{"Privacy settings", "隐私设置"},
    Row{"Choose what <color=#{1}>{0}</color> may do:", "请选择<color=#{1}>{0}</color>可以做什么："},
    Row{"Personalised ads", "个性化广告"},
    Row{"Ads chosen for your interests", "根据您的兴趣挑选广告"},
    Row{"Analytics", "数据分析"},
    Row{"Play data that helps us improve", "用游戏数据帮助我们改进"},
    Row{"Accept", "确认"},
    Row{"Back", "返回"},
    Row{"Are you sure?", "确定吗？"},
    Row{"Without your consent the ads you see will not match your interests, and we cannot learn "
        "from your play to make <color=#{1}>{0}</color> better.\n"
        "You can turn both back on at any time in the settings.",
        "如果不同意，您看到的广告将与您的兴趣无关，我们也无法根据您的游玩情况改进<color=#{1}>{0}</"
        "color>。\n"
        "您可以随时在设置中重新开启。"},
    Row{"Change my choice", "重新选择"},
    Row{"I understand", "我明白了"},
    Row{"Some privacy choices are off. Tap to change", "隐私选项已关闭，点此更改"},
};

// The English map lacks these two Chinese rows and has the two after them instead.
constexpr std::array<std::string_view, 2> kNotInEnglish{"Unlock New Ball", "Total Rewards"};
// The carriage return is part of the key, so a lookup with a space or a newline in its place does
// not match. With the Chinese map selected these keys are not found and come back unchanged, which
// is the same text the English map gives.
constexpr std::array<std::string_view, 2> kOnlyInEnglish{"Head Shots\rRewards", "Total\rRewards"};

}  // namespace

// The table is built on the first call, and C++ guarantees that this happens once even when
// threads race for it. The maps are still empty at that point: creating the instance does not run
// init.
LangMgr& LangMgr::Instance() {
    static LangMgr instance;
    return instance;
}

// The tables are loaded in a fixed order, and emplace leaves an existing key alone. If two tables
// held the same key, the row loaded first would win; likewise an entry put into a map before this
// call survives it.
void LangMgr::init() {
    if (initialized_) return;
    initialized_ = true;
    for (const auto& [key, text] : kChinese) {
        // emplace builds the strings from the views directly. That conversion is explicit, so an
        // insert of a braced pair would not compile here.
        cn.emplace(key, text);
        // Stays true only if the key differs from each name in kNotInEnglish. "Total Rewards"
        // equals the second one, so it goes into the Chinese map alone, while "SETTINGS" passes
        // both tests and goes into the two maps.
        bool english = true;
        for (std::string_view absent : kNotInEnglish)
            english = english && key != absent;
        if (english) eng.emplace(key, key);
    }
    for (std::string_view key : kOnlyInEnglish)
        eng.emplace(key, key);
    // The two arrays differ in length and so in type; spans give them the one type that a braced
    // list needs. They point at constants that live as long as the program.
    for (const auto& words :
         {std::span<const Row>(kGameWords), std::span<const Row>(kConsentWords)}) {
        for (const auto& [key, text] : words) {
            cn.emplace(key, text);
            // The consent texts are stored with their {0} and {1} unfilled in both maps, so
            // whoever looks one up has to fill them in afterwards.
            eng.emplace(key, key);
        }
    }
}

// Returns a copy, so a caller's text is unaffected by later edits to the maps.
std::string LangMgr::getWord(std::string_view key) const {
    // isCn is read on each call, so a change applies from the next lookup; texts already fetched
    // keep their old language.
    const WordMap& words = isCn ? cn : eng;
    // The maps compare with std::less<>, which lets a string_view be searched for without first
    // building a std::string.
    const auto found = words.find(key);
    // After init, "CLOSE" gives its Chinese text, but "Close" has no row and comes back as
    // "Close". Only a missing key falls back: a row with an empty text would give an empty string.
    return found != words.end() ? found->second : std::string(key);
}

}  // namespace ZelvoGames
