/*
 * Builds a simulated ad out of plain UI shapes and text, runs its clock and hands control back
 * when it is closed. Open creates the widgets on a canvas of their own, keeps references to the
 * ones that change, and ends with a zero-length Advance that fills them in. From then on Advance
 * moves the clock, the fills and the running hero, and calls Show when the whole-second count or
 * the finished state changes. A tap on the corner control goes to Close, which destroys the ad and
 * then reports whether it had run to its end. The two kinds share the clock and the corner control
 * but build different widgets, so each stored reference is checked before use.
 */
#include "app/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/math/MathUtil.h"
#include "engine/render/Picture.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiElements.h"

namespace ringleap {
namespace {

using engine::Color;
using engine::Vector2;

const Color kInk{0.13f, 0.12f, 0.2f, 1.0f};
const Color kGrey{0.45f, 0.45f, 0.52f, 1.0f};
const Color kInstall{0.16f, 0.72f, 0.36f, 1.0f};
const Color kAdYellow{1.0f, 0.8f, 0.12f, 1.0f};
constexpr float kCloseSize = 88.0f;
// Measured from the canvas's top right corner, so both numbers are negative to bring the control
// inwards.
constexpr Vector2 kCornerOffset{-72.0f, -84.0f};
constexpr Vector2 kVideoSize{750.0f, 422.0f};
// The frame's centre above the middle of the canvas. Its lower edge is at 150 - 211 = -61, and the
// progress bar is placed from the same numbers.
constexpr float kVideoY = 150.0f;

// Makes one flat, coloured piece of the picture. A radius of half the size gives a disc, as with
// the 96-unit sun and its radius of 48.
engine::Image& Shape(engine::World& world, engine::Transform& parent, const char* name,
                     Vector2 anchor, Vector2 position, Vector2 size, const Color& color,
                     float radius = 0.0f) {
    auto& image = world.CreateObject(name, &parent).AddComponent<engine::Image>();
    engine::RectTransform& rect = *image.rectTransform();
    // With both anchors on one point, size is the real size in canvas units and position an offset
    // from that point. With the anchors apart, sizeDelta would be added to the stretch between
    // them.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    image.color = color;
    image.cornerRadius = radius;
    // Decoration must not catch touches meant for a control. A shape that should take them, such
    // as the veil or the close button's face, turns this on again after the call.
    image.raycastTarget = false;
    return image;
}

engine::Text& Line(engine::World& world, engine::Transform& parent, const char* name,
                   Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
                   const Color& color, std::string_view text, bool bold = false) {
    engine::Text& label =
        scenes::Label(world, parent, name, anchor, position, size, fontSize, color, text);
    label.SetBold(bold);
    return label;
}

// A made-up game's row: its icon, name, rating and a call to action.
void AppRow(engine::World& world, engine::Transform& parent, Vector2 anchor, Vector2 at,
            const Color& icon, const char* name) {
    engine::Image& badge = Shape(world, parent, "Icon", anchor, at, {116, 116}, icon, 30.0f);
    Shape(world, badge.transform(), "Glint", {0.5f, 0.5f}, {-16, 16}, {46, 46},
          Color(1.0f, 1.0f, 1.0f, 0.55f), 23.0f);
    // The row is laid out from the icon's centre: the icon reaches 58 units to the right, and the
    // 300-wide text box centred at 215 starts at 65, just clear of it.
    engine::Text& title = Line(world, parent, "Name", anchor, at + Vector2(215, 22), {300, 50},
                               38.0f, kInk, name, true);
    title.SetAlignment(engine::TextAnchor::MiddleLeft);
    engine::Text& stars =
        Line(world, parent, "Rating", anchor, at + Vector2(215, -26), {300, 40}, 28.0f, kGrey,
             "<color=#F5A623>\u2605\u2605\u2605\u2605\u2605</color>  4.8 \u00B7 Free");
    // The rating holds a colour tag for the stars; without rich text the tag itself would be
    // shown. The rest of the line keeps the grey.
    stars.SetSupportRichText(true);
    stars.SetAlignment(engine::TextAnchor::MiddleLeft);
}

// A white ring on a clear ground, for the countdown: made once per process.
std::shared_ptr<engine::Texture> RingTexture() {
    static const std::shared_ptr<engine::Texture> texture = [] {
        constexpr int kSide = 128;
        constexpr float kOuter = 63.0f;
        constexpr float kInner = 53.0f;
        engine::Picture picture;
        picture.width = picture.height = kSide;
        // Every byte starts at 255 and the loop below writes just the alpha. Colour stays white
        // even where the picture is clear, so filtered edges do not darken.
        picture.rgba.assign(static_cast<std::size_t>(kSide * kSide * 4), 255);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Distance from the pixel's centre, hence the half, to the middle of the picture
                // at 64.
                const float d = std::hypot(static_cast<float>(x) + 0.5f - kSide * 0.5f,
                                           static_cast<float>(y) + 0.5f - kSide * 0.5f);
                // The two clamps fade the outer and inner edges over one pixel each. At d = 58
                // both are 1 and the alpha is 255; at d = 53.5 the inner one is 0.5, giving 128;
                // at d = 50 it is 0.
                const float coverage =
                    std::clamp(kOuter - d, 0.0f, 1.0f) * std::clamp(d - kInner, 0.0f, 1.0f);
                picture.rgba[static_cast<std::size_t>((y * kSide + x) * 4 + 3)] =
                    static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
            }
        }
        return engine::TextureFromPicture(picture);
    }();
    return texture;
}

}  // namespace

// The world owns the ad; the reference returned is good only until Close destroys the object.
// Kind, length and callback are stored before any widget is built, because the Advance at the end
// already reads the first two.
AdOverlay& AdOverlay::Open(engine::World& world, Kind kind, float seconds,
                           std::function<void(bool)> onClosed) {
    engine::GameObject& root = world.CreateObject("SimulatedAd");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.screenMatchMode = engine::ScreenMatchMode::Expand;
    // Close is the one place that calls onClosed_. An ad swept away with its scene would leave the
    // caller waiting for an answer.
    world.DontDestroyOnLoad(root);
    auto& ad = root.AddComponent<AdOverlay>();
    ad.kind_ = kind;
    // A negative length becomes zero, an ad that is finished at once. Kept negative, it would make
    // SecondsFinished start above zero.
    ad.seconds_ = std::max(0.0f, seconds);
    ad.onClosed_ = std::move(onClosed);
    engine::Transform& top = root.transform();
    const bool video = kind == Kind::Video;

    // The veil takes every touch: nothing of the game under it can be reached.
    engine::Image& veil =
        Shape(world, top, "Veil", {0.5f, 0.5f}, {0, 0}, {0, 0},
              video ? Color(0.0f, 0.0f, 0.0f, 0.97f) : Color(0.02f, 0.02f, 0.06f, 0.86f));
    // Replaces the zero size given above: the veil follows the canvas, whatever its size.
    veil.rectTransform()->SetStretch();
    veil.raycastTarget = true;

    if (video) {
        engine::Image& frame = Shape(world, top, "Video", {0.5f, 0.5f}, {0, kVideoY}, kVideoSize,
                                     Color(0.36f, 0.55f, 0.93f, 1.0f));
        // Clips the scenery to the frame. The first hill is 520 wide around x = 187.5, so it
        // begins 72.5 units left of the frame and would otherwise stick out over the veil.
        frame.gameObject().AddComponent<engine::RectMask2D>();
        engine::Transform& f = frame.transform();
        Shape(world, f, "Sun", {0.82f, 0.78f}, {0, 0}, {96, 96}, Color(1.0f, 0.9f, 0.45f, 1.0f),
              48.0f);
        Shape(world, f, "Cloud", {0.2f, 0.8f}, {0, 0}, {170, 54}, Color(1, 1, 1, 0.85f), 27.0f);
        Shape(world, f, "Cloud2", {0.55f, 0.68f}, {0, 0}, {120, 40}, Color(1, 1, 1, 0.7f), 20.0f);
        Shape(world, f, "Hill", {0.25f, 0.0f}, {0, 100}, {520, 200}, Color(0.3f, 0.68f, 0.36f, 1),
              100.0f);
        Shape(world, f, "Hill2", {0.85f, 0.0f}, {0, 30}, {460, 170}, Color(0.22f, 0.58f, 0.3f, 1),
              85.0f);
        engine::Image& tower = Shape(world, f, "Tower", {0.72f, 0.0f}, {0, 170}, {70, 200},
                                     Color(0.85f, 0.84f, 0.9f, 1), 6.0f);
        // A child of the tower, anchored to its top edge: 22 up with a height of 44 puts the
        // roof's base exactly on the wall.
        Shape(world, tower.transform(), "Roof", {0.5f, 1.0f}, {0, 22}, {96, 44},
              Color(0.85f, 0.3f, 0.35f, 1), 18.0f);
        Shape(world, f, "Ground", {0.5f, 0.0f}, {0, 22}, {750, 44}, Color(0.42f, 0.3f, 0.2f, 1));
        // The ground's top is at 44 and the hero's lower edge at 84 - 38 = 46. Advance uses the
        // same 84 as the resting height of the hops, so change both together.
        engine::Image& hero = Shape(world, f, "Hero", {0.5f, 0.0f}, {0, 84}, {76, 76},
                                    Color(1.0f, 0.55f, 0.2f, 1.0f), 38.0f);
        Shape(world, hero.transform(), "Eye", {0.68f, 0.62f}, {0, 0}, {16, 16}, kInk, 8.0f);
        ad.mover_ = hero.gameObject();
        engine::Image& badge =
            Shape(world, f, "AdBadge", {0.0f, 1.0f}, {48, -30}, {72, 38}, kAdYellow, 10.0f);
        Line(world, badge.transform(), "Ad", {0.5f, 0.5f}, {0, 0}, {72, 38}, 25.0f, kInk, "Ad",
             true);
        scenes::Title(world, f, "Title", {0.5f, 0.84f}, {0, 0}, {700, 80}, 56.0f,
                      engine::kColorWhite, "Sky Knights");
        // Half the frame's height and half the bar's own 10 units below the frame's centre: 150 -
        // 211 - 5 = -66, so the track touches the lower edge. The yellow bar has the same
        // rectangle and covers it as it fills.
        Shape(world, top, "Track", {0.5f, 0.5f}, {0, kVideoY - kVideoSize.y * 0.5f - 5.0f},
              {kVideoSize.x, 10}, Color(1, 1, 1, 0.25f));
        engine::Image& bar =
            Shape(world, top, "Progress", {0.5f, 0.5f}, {0, kVideoY - kVideoSize.y * 0.5f - 5.0f},
                  {kVideoSize.x, 10}, kAdYellow);
        bar.type = engine::Image::Type::Filled;
        bar.fillMethod = engine::Image::FillMethod::Horizontal;
        bar.fillAmount = 0.0f;
        ad.progress_ = bar;

        engine::Image& pill = scenes::RoundPanel(world, top, "Reward", {0.0f, 1.0f}, {190, -84},
                                                 {320, 68}, Color(0.0f, 0.0f, 0.0f, 0.6f));
        pill.cornerRadius = 34.0f;
        pill.shadowColor = Color(0, 0, 0, 0);
        // Set for the video alone; the interstitial shows its seconds in closeGlyph_. Show
        // supplies the text before Open returns.
        ad.counter_ = Line(world, pill.transform(), "Text", {0.5f, 0.5f}, {0, 0}, {300, 60}, 30.0f,
                           engine::kColorWhite, "", true);

        engine::Image& card = scenes::RoundPanel(world, top, "App", {0.5f, 0.0f}, {0, 250},
                                                 {670, 200}, engine::kColorWhite);
        AppRow(world, card.transform(), {0.0f, 0.5f}, {90, 0}, Color(0.3f, 0.45f, 0.95f, 1),
               "Sky Knights");
        engine::Button& play = scenes::RoundButton(world, card.transform(), "Play", "PLAY",
                                                   {220, 0}, {170, 84}, kInstall, 34.0f);
        play.gameObject().GetComponent<engine::RectTransform>()->anchorMin = {0.5f, 0.5f};
        ad.caption_ =
            Line(world, top, "Caption", {0.5f, 0.0f}, {0, 110}, {720, 44}, 26.0f,
                 Color(1, 1, 1, 0.7f), "Rewarded video \u00B7 watch to the end for your reward");
    } else {
        engine::Image& card = scenes::RoundPanel(world, top, "Card", {0.5f, 0.5f}, {0, -10},
                                                 {640, 980}, engine::kColorWhite);
        engine::Transform& c = card.transform();
        // Hung from the card's top: the centre at -300 and a height of 560 leave a margin of 20
        // above, the same as at each side of the 640-wide card.
        engine::Image& art = Shape(world, c, "Art", {0.5f, 1.0f}, {0, -300}, {600, 560},
                                   Color(0.98f, 0.55f, 0.68f, 1.0f), 30.0f);
        engine::Transform& a = art.transform();
        Shape(world, a, "Glow", {0.5f, 0.62f}, {0, 0}, {420, 420}, Color(1, 0.78f, 0.85f, 1),
              210.0f);
        const Color candies[] = {{1.0f, 0.85f, 0.2f, 1},
                                 {0.55f, 0.35f, 0.9f, 1},
                                 {0.2f, 0.75f, 0.95f, 1},
                                 {0.3f, 0.8f, 0.4f, 1},
                                 {1.0f, 0.45f, 0.3f, 1}};
        // The bound must match the number of colours above. The candies stand 100 apart from -200
        // to 200, every second one raised by 34, so the second is at (-100, 124).
        for (int i = 0; i < 5; ++i) {
            const float x = -200.0f + 100.0f * static_cast<float>(i);
            const float y = 90.0f + (i % 2 == 0 ? 0.0f : 34.0f);
            engine::Image& candy =
                Shape(world, a, "Candy", {0.5f, 0.0f}, {x, y}, {92, 92}, candies[i], 46.0f);
            candy.shadowColor = Color(0.4f, 0.1f, 0.25f, 0.3f);
            candy.shadowOffset = {0, -6};
            Shape(world, candy.transform(), "Shine", {0.35f, 0.68f}, {0, 0}, {28, 28},
                  Color(1, 1, 1, 0.7f), 14.0f);
        }
        scenes::Title(world, a, "Title", {0.5f, 0.72f}, {0, 0}, {580, 110}, 80.0f,
                      engine::kColorWhite, "Candy Garden");
        Line(world, a, "Tagline", {0.5f, 0.55f}, {0, 0}, {560, 50}, 34.0f, engine::kColorWhite,
             "Match, grow and harvest!", true);
        engine::Image& badge =
            Shape(world, c, "AdBadge", {0.0f, 1.0f}, {64, -44}, {76, 40}, kAdYellow, 10.0f);
        Line(world, badge.transform(), "Ad", {0.5f, 0.5f}, {0, 0}, {76, 40}, 26.0f, kInk, "Ad",
             true);
        AppRow(world, c, {0.0f, 0.0f}, {100, 300}, Color(0.98f, 0.55f, 0.68f, 1), "Candy Garden");
        scenes::RoundButton(world, c, "Install", "INSTALL", {0, -370}, {540, 110}, kInstall, 44.0f);
        ad.caption_ = Line(world, top, "Caption", {0.5f, 0.0f}, {0, 80}, {720, 44}, 28.0f,
                           Color(1, 1, 1, 0.75f), "");
    }

    // The corner control: a countdown ring that becomes the close button (interstitial), or the
    // close button from the start (video).
    engine::GameObject& corner = world.CreateObject("Close", &top);
    // An empty holder that fixes the corner position once; the ring and the face are both centred
    // on it.
    engine::RectTransform& cornerRect = corner.AddComponent<engine::RectTransform>();
    cornerRect.anchorMin = cornerRect.anchorMax = {1.0f, 1.0f};
    cornerRect.anchoredPosition = kCornerOffset;
    cornerRect.sizeDelta = {kCloseSize, kCloseSize};
    if (!video) {
        engine::Image& ring = Shape(world, corner.transform(), "Ring", {0.5f, 0.5f}, {0, 0},
                                    {kCloseSize, kCloseSize}, engine::kColorWhite);
        ring.texture = RingTexture();
        ring.type = engine::Image::Type::Filled;
        ring.fillMethod = engine::Image::FillMethod::Radial360;
        ring.fillOrigin = engine::Image::kOrigin360Top;
        // The fill starts at the top and runs counterclockwise, while Advance lowers the amount
        // from 1 to 0. The gap therefore opens at the top and grows clockwise, like a clock hand:
        // at 0.75 the upper right quarter is gone.
        ring.fillClockwise = false;
        ad.ring_ = ring;
    }
    engine::Image& face = Shape(world, corner.transform(), "Face", {0.5f, 0.5f}, {0, 0},
                                {kCloseSize - 12.0f, kCloseSize - 12.0f},
                                Color(0.0f, 0.0f, 0.0f, 0.6f), (kCloseSize - 12.0f) * 0.5f);
    // The button sits on this face, and Shape has switched its touches off. The ring stays
    // untouchable, so the face alone is the tap area.
    face.raycastTarget = true;
    ad.closeFace_ = face;
    auto& button = face.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = face;
    ad.close_ = button;
    ad.closeGlyph_ =
        Line(world, face.transform(), "Glyph", {0.5f, 0.5f}, {0, 2}, {kCloseSize, kCloseSize},
             video ? 52.0f : 40.0f, video ? Color(1, 1, 1, 0.6f) : engine::kColorWhite,
             video ? "\u00D7" : "", true);
    // The listener holds a Ref and looks the ad up at each click, so it does not rely on a plain
    // pointer to an object that Close destroys.
    button.onClick.AddListener(ad, [self = engine::Ref<AdOverlay>(ad)] {
        if (AdOverlay* overlay = self.Get()) overlay->Close();
    });
    // Fills in the texts, colours and bars before the first frame. shownSecond_ is still -1, which
    // no count equals, so Show is sure to run, also for an ad of zero seconds.
    ad.Advance(0.0f);
    return ad;
}

// Hands out the control in any state, including the interstitial's countdown, when Close ignores
// the tap. A caller that wants the tap to count asks Finished first, as Autoplay::SitThrough does.
engine::Button* AdOverlay::closeButton() const noexcept {
    return close_.Get();
}

// Moves the ad on by the given seconds. Fills and hero are updated on each call, the texts only
// when what they say has changed.
void AdOverlay::Advance(float seconds) {
    if (closed_) return;
    // Read before elapsed_ grows, to notice the step that ends the ad. Until something has been
    // shown the ad counts as unfinished, even with a length of zero.
    const bool wasFinished = Finished() && shownSecond_ >= 0;
    // A negative step counts as zero, so the clock never runs back. It keeps growing after the
    // end, since SecondsFinished is measured from it.
    elapsed_ += std::max(0.0f, seconds);
    const float left = std::max(0.0f, seconds_ - elapsed_);
    // A zero length counts as done instead of being divided by, and the cap holds the bar at full
    // once the clock has passed the end. After 2 of 5 seconds done is 0.4: the bar shows 0.4 and
    // the ring 0.6.
    const float done = seconds_ > 0.0f ? std::min(1.0f, elapsed_ / seconds_) : 1.0f;
    if (engine::Image* ring = ring_.Get()) ring->fillAmount = 1.0f - done;
    if (engine::Image* bar = progress_.Get()) bar->fillAmount = done;
    if (engine::GameObject* mover = mover_.Get()) {
        // The hero runs to and fro and hops, so the frame reads as a playing video.
        const float x = -280.0f + 560.0f * engine::PingPong(elapsed_ * 0.45f, 1.0f);
        // One hop takes pi / 5, about 0.63 s, because abs turns each half wave into a bounce. One
        // crossing takes 1 / 0.45, about 2.2 s, and at x = 280 the hero's edge is at 318, inside
        // the frame's half width of 375.
        const float hop = std::abs(std::sin(elapsed_ * 5.0f)) * 90.0f;
        if (auto* rect = mover->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {x, 84.0f + hop};
    }
    // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when no time is left.
    const int second = static_cast<int>(std::ceil(left));
    if (second == shownSecond_ && wasFinished == Finished()) return;
    // Stored before Show, which takes the count from this field.
    shownSecond_ = second;
    Show();
}

// Writes the current state into the widgets and changes no state of the ad itself, so calling it
// again does no harm.
void AdOverlay::Show() {
    const bool finished = Finished();
    const std::string count = std::to_string(shownSecond_);
    if (kind_ == Kind::Interstitial) {
        if (engine::Text* glyph = closeGlyph_.Get()) {
            glyph->SetText(finished ? "\u00D7" : count);
            glyph->SetFontSize(finished ? 56.0f : 40.0f);
            glyph->color = finished ? kInk : engine::kColorWhite;
        }
        if (engine::Image* face = closeFace_.Get())
            face->color = finished ? engine::kColorWhite : Color(0.0f, 0.0f, 0.0f, 0.6f);
        // The spent ring goes away with the countdown, leaving the white face with a dark cross as
        // the close button.
        if (engine::Image* ring = ring_.Get()) ring->gameObject().SetActive(!finished);
        if (engine::Text* caption = caption_.Get()) {
            caption->SetText(finished ? "Advertisement \u00B7 tap \u00D7 to go back to the game"
                                      : "Advertisement \u00B7 you can close it in " + count + " s");
        }
    } else {
        if (engine::Text* counter = counter_.Get())
            counter->SetText(finished ? "Reward earned!" : "Reward in " + count + " s");
        // Dim but working before the end: Close lets a video go early, and the brighter face marks
        // the moment when closing no longer costs the reward.
        if (engine::Image* face = closeFace_.Get())
            face->color = finished ? engine::kColorWhite : Color(1.0f, 1.0f, 1.0f, 0.18f);
        // The video's cross is set in Open and stays, so only its colour changes here.
        if (engine::Text* glyph = closeGlyph_.Get())
            glyph->color = finished ? kInk : Color(1.0f, 1.0f, 1.0f, 0.6f);
        if (engine::Text* caption = caption_.Get()) {
            caption->SetText(finished ? "Tap \u00D7 to collect your reward"
                                      : "Rewarded video \u00B7 closing now forfeits the reward");
        }
    }
}

// Ends the ad once. An interstitial refuses until its time is up and so reports true whenever it
// closes; a video closes at any time and reports false if left early.
void AdOverlay::Close() {
    // The interstitial's control is a countdown until it runs out.
    if (closed_ || (kind_ == Kind::Interstitial && !Finished())) return;
    // Set before the callback runs, so a second tap or a Close from inside the callback returns at
    // once, and Advance stops too.
    closed_ = true;
    const bool watched = Finished();
    // Moved to a local because the member belongs to the object about to be destroyed, and a
    // function must not vanish while it runs.
    std::function<void(bool)> done = std::move(onClosed_);
    world().Destroy(gameObject());
    // Comes last and uses only locals, so the callback may do as it likes, even open another ad.
    // The test is needed because calling an empty std::function throws.
    if (done) done(watched);
}

}  // namespace ringleap
