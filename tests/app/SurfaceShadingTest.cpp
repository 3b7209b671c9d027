// The scene's shading on the real GL path (the software renderer, offscreen): each build of its
// shader follows its formula, and the lit shading's extras (the hemisphere ambient, the sun's
// highlight and the rim) follow theirs, stay off for a material that does not ask for them, and
// give a glossy ball a highlight and a shaded but never black underside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/app/Window.h"
#include "engine/render/Mesh.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "scenes/ProcessState.h"
#include "tests/support/OffscreenFixture.h"

namespace {

using engine::Color;
using engine::Vector3;

constexpr int kWidth = 160;
constexpr int kHeight = 240;

class SurfaceShadingTest : public testing_support::OffscreenFixture {
protected:
    SurfaceShadingTest() : OffscreenFixture(kWidth, kHeight) {
        engine::RenderSettings& settings = engine::RenderSettings::Current();
        settings = engine::RenderSettings{};
        settings.fog = false;
        settings.ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
        // Far from the flat ambient and from each other, so a stray use of either shows.
        settings.ambientSkyLight = {0.45f, 0.3f, 0.1f, 1.0f};
        settings.ambientGroundLight = {0.05f, 0.15f, 0.4f, 1.0f};
    }
    ~SurfaceShadingTest() override { engine::RenderSettings::Current() = engine::RenderSettings{}; }

    // A camera at `eye` looking along +z at `mesh` at the origin (turned `roll` degrees about its
    // view), the sun at `sunAngles` with `intensity`; returns the frame.
    engine::Picture Draw(const std::shared_ptr<engine::Mesh>& mesh,
                         std::shared_ptr<engine::Material> material, const Vector3& eye,
                         const Vector3& sunAngles, float intensity, float roll = 0.0f) {
        engine::World world;
        engine::GameObject& cameraObject = world.CreateObject("camera");
        cameraObject.AddComponent<engine::Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        cameraObject.transform().SetPosition(eye);
        cameraObject.transform().SetEulerAngles({0.0f, 0.0f, roll});
        engine::GameObject& sun = world.CreateObject("sun");
        sun.AddComponent<engine::Light>().intensity = intensity;
        sun.transform().SetEulerAngles(sunAngles);
        sunForward = glm::normalize(sun.transform().forward());
        engine::GameObject& shape = world.CreateObject("shape");
        shape.AddComponent<engine::MeshFilter>().mesh = mesh;
        shape.AddComponent<engine::MeshRenderer>().sharedMaterial = std::move(material);
        // Twice: a variant of the shader new to the renderer draws its first frame with a
        // broader stand-in, and its own from the next.
        renderer->Render(world, nullptr);
        renderer->Render(world, nullptr);
        engine::Picture image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        return image;
    }

    [[nodiscard]] static float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

    Vector3 sunForward{0.0f};
};

std::shared_ptr<engine::Material> Surface(const Color& color, float hemisphere, float specular,
                                          float shininess, float rim) {
    auto material = std::make_shared<engine::Material>("surface");
    material->color = color;
    material->emissionColor = {0.05f, 0.02f, 0.0f, 1.0f};
    material->hemisphere = hemisphere;
    material->specular = specular;
    material->shininess = shininess;
    material->rim = rim;
    material->rimColor = {0.2f, 0.4f, 0.6f, 1.0f};
    return material;
}

// The centre of a cube's face turned to the camera, where the normal, the view and the light are
// known exactly, against the shading's formula: diffuse over the ambient (flat, or mixed towards
// the sky and ground lights by `hemisphere`, at a face that looks sideways half of each), the
// highlight of the half-way vector, and no rim where the face looks straight at the camera.
TEST_F(SurfaceShadingTest, AFaceShadesByTheFormulaAndAMaterialThatAsksForNothingStaysLambert) {
    struct Case {
        const char* what;
        float hemisphere, specular, shininess, rim;
    };
    const Case cases[] = {
        {"asks for nothing: plain Lambert over the flat ambient", 0.0f, 0.0f, 32.0f, 0.0f},
        {"a rim only: nothing where the face looks at the camera", 0.0f, 0.0f, 32.0f, 1.0f},
        {"the whole hemisphere", 1.0f, 0.0f, 32.0f, 0.0f},
        {"half the hemisphere", 0.5f, 0.0f, 32.0f, 0.0f},
        {"a broad highlight", 0.0f, 0.5f, 4.0f, 0.0f},
        {"a tight highlight with everything", 1.0f, 0.8f, 24.0f, 0.5f},
    };
    const Color base{0.5f, 0.4f, 0.3f, 1.0f};
    const Vector3 eye{0.0f, 0.0f, -5.0f};
    const float intensity = 0.6f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Picture image =
            Draw(engine::primitives::Cube(2.0f),
                 Surface(base, c.hemisphere, c.specular, c.shininess, c.rim), eye,
                 {30.0f, 20.0f, 0.0f}, intensity);
        const engine::RenderSettings& s = engine::RenderSettings::Current();
        const Vector3 n{0.0f, 0.0f, -1.0f};
        const Vector3 toLight = -sunForward;
        const Vector3 sideways =
            (Vector3(s.ambientSkyLight) + Vector3(s.ambientGroundLight)) * 0.5f;
        const Vector3 ambient = glm::mix(Vector3(s.ambientLight), sideways, c.hemisphere);
        const float diffuse = std::max(glm::dot(n, toLight), 0.0f);
        const Vector3 toEye = glm::normalize(eye - Vector3(0.0f, 0.0f, -1.0f));
        const Vector3 h = glm::normalize(toEye + toLight);
        const float highlight = c.specular * std::pow(std::max(glm::dot(n, h), 0.0f), c.shininess);
        const Vector3 expected = Vector3(base) * (ambient + Vector3(intensity * diffuse)) +
                                 Vector3(0.05f, 0.02f, 0.0f) + Vector3(intensity * highlight);
        ASSERT_GT(diffuse, 0.5f) << "the sun lights the face";
        const Color got = Pixel(image, kWidth / 2, kHeight / 2);
        EXPECT_NEAR(got.r, std::min(expected.r, 1.0f), 2.5f / 255.0f);
        EXPECT_NEAR(got.g, std::min(expected.g, 1.0f), 2.5f / 255.0f);
        EXPECT_NEAR(got.b, std::min(expected.b, 1.0f), 2.5f / 255.0f);
    }
}

// Each build of the scene shader against the formula at a face turned to the camera: the lit
// kinds (lit at the vertices, or per pixel with a highlight or on a double-sided surface seen
// from behind, which lights its back as a front), the unlit kinds (the colour alone), each with
// and without a texture and fog.
TEST_F(SurfaceShadingTest, EveryVariantShadesAFaceByItsFormula) {
    struct Case {
        const char* what;
        engine::Shading shading;
        bool textured, fog;
        float specular;
        bool fromBehind;  // a double-sided quad facing away from the camera
    };
    const Case cases[] = {
        {"unlit", engine::Shading::Unlit, false, false, 0.0f, false},
        {"unlit, textured and fogged", engine::Shading::Unlit, true, true, 0.0f, false},
        {"lit at the vertices", engine::Shading::Lit, false, false, 0.0f, false},
        {"lit at the vertices, textured and fogged", engine::Shading::Lit, true, true, 0.0f, false},
        {"glossy, textured and fogged", engine::Shading::Lit, true, true, 0.5f, false},
        {"double-sided, seen from behind", engine::Shading::Lit, false, false, 0.0f, true},
    };
    // A quad whose front faces +z, away from a camera looking along +z.
    auto away = std::make_shared<engine::Mesh>();
    away->vertices = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
    away->normals.assign(4, Vector3(0.0f, 0.0f, 1.0f));
    away->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    away->triangles = {0, 2, 1, 0, 3, 2};
    away->RecalculateBounds();
    const Color base{0.5f, 0.4f, 0.3f, 1.0f};
    const Color texel{0.8f, 0.6f, 1.0f, 1.0f};
    const Vector3 eye{0.0f, 0.0f, -5.0f};
    const float intensity = 0.6f;
    engine::RenderSettings& s = engine::RenderSettings::Current();
    s.fogColor = {0.1f, 0.6f, 0.9f, 1.0f};
    s.fogStartDistance = 1.0f;
    s.fogEndDistance = 7.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.fog = c.fog;
        auto material = Surface(base, 0.5f, c.specular, 4.0f, 0.0f);
        material->shading = c.shading;
        material->doubleSided = c.fromBehind;
        if (c.textured) material->mainTexture = engine::Texture::Solid(texel);
        const engine::Picture image = Draw(c.fromBehind ? away : engine::primitives::Cube(2.0f),
                                           material, eye, {30.0f, 20.0f, 0.0f}, intensity);
        // The face at z = -1 (the quad's at 0), looking at the camera.
        const Vector3 point{0.0f, 0.0f, c.fromBehind ? 0.0f : -1.0f};
        const Vector3 albedo = Vector3(base) * (c.textured ? Vector3(texel) : Vector3(1.0f));
        Vector3 expected = albedo;
        if (c.shading == engine::Shading::Lit) {
            const Vector3 n{0.0f, 0.0f, -1.0f};
            const Vector3 toLight = -sunForward;
            const Vector3 sideways =
                (Vector3(s.ambientSkyLight) + Vector3(s.ambientGroundLight)) * 0.5f;
            const Vector3 ambient = glm::mix(Vector3(s.ambientLight), sideways, 0.5f);
            const float diffuse = std::max(glm::dot(n, toLight), 0.0f);
            ASSERT_GT(diffuse, 0.5f) << "the sun lights the face";
            const Vector3 h = glm::normalize(glm::normalize(eye - point) + toLight);
            const float highlight = c.specular * std::pow(std::max(glm::dot(n, h), 0.0f), 4.0f);
            expected = glm::min(albedo * (ambient + Vector3(intensity * diffuse)) +
                                    Vector3(0.05f, 0.02f, 0.0f) + Vector3(intensity * highlight),
                                Vector3(1.0f));
        }
        if (c.fog) {
            const float f =
                (s.fogEndDistance - (point.z - eye.z)) / (s.fogEndDistance - s.fogStartDistance);
            expected = glm::mix(Vector3(s.fogColor), expected, f);
        }
        const Color got = Pixel(image, kWidth / 2, kHeight / 2);
        EXPECT_NEAR(got.r, expected.r, 2.5f / 255.0f);
        EXPECT_NEAR(got.g, expected.g, 2.5f / 255.0f);
        EXPECT_NEAR(got.b, expected.b, 2.5f / 255.0f);
    }
}

// A texture's fade follows the view depth: a red and blue texture seen at a depth of 5 looks as
// the texture itself before the fade starts (or with no fade), as one whose texels are half way
// to its mean colour half way through, and as its mean alone past the end, whether the surface
// is unlit, lit at the vertices or glossy (each works the fade out its own way).
TEST_F(SurfaceShadingTest, AFadedTextureLooksAsItsTexelsMixedTowardsItsMeanColour) {
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    const Color mean{0.5f, 0.0f, 0.5f, 1.0f};
    auto twoTexels = [](const Color& left, const Color& right) {
        auto texture = std::make_shared<engine::Texture>(2, 1);
        texture->SetPixel(0, 0, left);
        texture->SetPixel(1, 0, right);
        texture->filterMode = engine::FilterMode::Point;
        texture->Apply();
        return texture;
    };
    const auto pattern = twoTexels(red, blue);
    struct Fade {
        const char* what;
        float start, end;
        float faded;  // how far each texel has gone to the mean
    };
    const Fade fades[] = {
        {"no fade", 0.0f, 0.0f, 0.0f},
        {"before the fade", 6.0f, 8.0f, 0.0f},
        {"half way", 3.0f, 7.0f, 0.5f},
        {"past the end", 1.0f, 4.0f, 1.0f},
    };
    struct Kind {
        const char* what;
        engine::Shading shading;
        float specular;
    };
    const Kind kinds[] = {{"unlit", engine::Shading::Unlit, 0.0f},
                          {"lit at the vertices", engine::Shading::Lit, 0.0f},
                          {"glossy", engine::Shading::Lit, 0.5f}};
    for (const Kind& kind : kinds) {
        for (const Fade& fade : fades) {
            SCOPED_TRACE(std::string(kind.what) + ", " + fade.what);
            auto draw = [&](const std::shared_ptr<engine::Texture>& texture, float start,
                            float end) {
                auto material = Surface({0.9f, 0.8f, 0.7f, 1.0f}, 0.5f, kind.specular, 4.0f, 0.3f);
                material->shading = kind.shading;
                material->mainTexture = texture;
                material->textureFadeStart = start;
                material->textureFadeEnd = end;
                return Draw(engine::primitives::Quad(4.0f), material, {0.0f, 0.0f, -5.0f},
                            {30.0f, 20.0f, 0.0f}, 0.6f);
            };
            const engine::Picture faded = draw(pattern, fade.start, fade.end);
            const engine::Picture mixed =
                draw(twoTexels(glm::mix(red, mean, fade.faded), glm::mix(blue, mean, fade.faded)),
                     0.0f, 0.0f);
            for (const int x : {kWidth / 4, kWidth * 3 / 4}) {
                const Color got = Pixel(faded, x, kHeight / 2);
                const Color expected = Pixel(mixed, x, kHeight / 2);
                EXPECT_GT(Brightness(expected), 0.05f) << "the quad is drawn at " << x;
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(got[i], expected[i], 2.5f / 255.0f) << x << ", channel " << i;
            }
        }
    }
}

// A variant new to the renderer draws its first frame with a broader stand-in (the white texture
// sampled, the fog where the mesh is nowhere in it), and the frame looks as the next, drawn with
// the variant itself: a lit cube without a texture before the fog, and beyond the fog's start a
// textured quad whose material wants no fog.
TEST_F(SurfaceShadingTest, TheFirstFrameOfANewVariantLooksAsTheNext) {
    engine::RenderSettings& s = engine::RenderSettings::Current();
    s.fog = true;
    s.fogColor = {0.1f, 0.6f, 0.9f, 1.0f};
    s.fogStartDistance = 12.0f;
    s.fogEndDistance = 30.0f;
    engine::World world;
    engine::GameObject& cameraObject = world.CreateObject("camera");
    cameraObject.AddComponent<engine::Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    cameraObject.transform().SetPosition({0.0f, 0.0f, -5.0f});
    world.CreateObject("sun").AddComponent<engine::Light>().transform().SetEulerAngles(
        {30.0f, 20.0f, 0.0f});
    engine::GameObject& cube = world.CreateObject("cube");
    cube.AddComponent<engine::MeshFilter>().mesh = engine::primitives::Cube(2.0f);
    cube.AddComponent<engine::MeshRenderer>().sharedMaterial =
        Surface({0.5f, 0.4f, 0.3f, 1.0f}, 0.5f, 0.0f, 32.0f, 0.2f);
    engine::GameObject& quad = world.CreateObject("quad");
    quad.transform().SetPosition({0.0f, 0.0f, 15.0f});
    quad.AddComponent<engine::MeshFilter>().mesh = engine::primitives::Quad(30.0f);
    auto textured = std::make_shared<engine::Material>("textured", engine::Shading::Unlit);
    textured->mainTexture = engine::Texture::Solid({0.9f, 0.2f, 0.3f, 1.0f});
    textured->fog = false;
    quad.AddComponent<engine::MeshRenderer>().sharedMaterial = textured;

    engine::Picture first, next;
    renderer->Render(world, nullptr);
    ASSERT_TRUE(renderer->ReadPixels(first));
    for (int frame = 0; frame < 4; ++frame)
        renderer->Render(world, nullptr);
    ASSERT_TRUE(renderer->ReadPixels(next));
    int worst = 0;
    for (std::size_t i = 0; i < first.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(first.rgba[i]) - int(next.rgba[i])));
    EXPECT_LE(worst, 2);
    EXPECT_GT(Brightness(Pixel(next, kWidth / 2, kHeight / 2)), 0.2f) << "the cube is drawn";
}

// A sphere lit from above and behind the camera, as the ball is: glossy, it shows a near-white
// highlight well above anything the plain sphere reaches, its underside (where the ground light
// takes over from the sky) darker than the plain one's but never black, and its outline lifted
// by the rim.
TEST_F(SurfaceShadingTest, AGlossySphereShowsAHighlightAndAShadedUndersideThatIsNeverBlack) {
    const auto sphere = engine::primitives::Sphere(1.0f, 32, 24);
    const Color base{0.2f, 0.35f, 0.7f, 1.0f};
    const Vector3 eye{0.0f, 0.0f, -4.0f};
    const Vector3 sun{40.0f, -25.0f, 0.0f};
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.ambientSkyLight = {0.3f, 0.3f, 0.32f, 1.0f};
    settings.ambientGroundLight = {0.1f, 0.09f, 0.1f, 1.0f};
    const engine::Picture plain =
        Draw(sphere, Surface(base, 0.0f, 0.0f, 32.0f, 0.0f), eye, sun, 0.8f);
    const engine::Picture glossy =
        Draw(sphere, Surface(base, 1.0f, 0.9f, 48.0f, 0.4f), eye, sun, 0.8f);

    // The sphere's rows and columns: where the frame is not the black background.
    int top = kHeight, bottom = -1;
    float plainBest = 0.0f, glossyBest = 0.0f;
    Color glossyPeak{0.0f};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Color p = Pixel(plain, x, y);
            if (Brightness(p) <= 0.01f) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            plainBest = std::max(plainBest, Brightness(p));
            const Color g = Pixel(glossy, x, y);
            if (Brightness(g) > glossyBest) {
                glossyBest = Brightness(g);
                glossyPeak = g;
            }
        }
    }
    ASSERT_LT(top, bottom) << "the sphere is in the frame";
    EXPECT_GT(glossyBest, plainBest + 0.15f) << "a highlight above the diffuse light";
    EXPECT_GT(std::min({glossyPeak.r, glossyPeak.g, glossyPeak.b}), 0.75f) << "near white";

    // Rows run top first, so `bottom` is the sphere's underside: a point there whose normal looks
    // down and towards the camera, away from the outline's rim.
    const int under = bottom - (bottom - top) / 8;
    const Color plainUnder = Pixel(plain, kWidth / 2, under);
    const Color glossyUnder = Pixel(glossy, kWidth / 2, under);
    const Color glossyMiddle = Pixel(glossy, kWidth / 2, (top + bottom) / 2);
    EXPECT_LT(Brightness(glossyUnder), Brightness(plainUnder)) << "the ground light is dimmer";
    EXPECT_LT(Brightness(glossyUnder), Brightness(glossyMiddle));
    EXPECT_GT(Brightness(glossyUnder), 0.05f) << "never black";

    // At the outline, in the middle row on the side away from the sun, the rim lifts the edge.
    const int row = (top + bottom) / 2;
    int edge = 0;
    while (edge < kWidth && Brightness(Pixel(plain, edge, row)) <= 0.01f)
        ++edge;
    ASSERT_LT(edge + 1, kWidth / 2);
    EXPECT_GT(Brightness(Pixel(glossy, edge + 1, row)),
              Brightness(Pixel(plain, edge + 1, row)) + 0.05f);
}

// The road twists and loops, and the camera turns with it: the hemisphere's sky stays at the top
// of the frame whichever way the view is turned, so a surface the player sees from above is never
// lit as an underside (an upside-down view once turned the finish target's top to the ground's
// dim light).
TEST_F(SurfaceShadingTest, TheHemisphereSkyIsAtTheTopOfTheViewHoweverTheCameraIsTurned) {
    const auto sphere = engine::primitives::Sphere(1.0f, 32, 24);
    const Vector3 eye{0.0f, 0.0f, -4.0f};
    for (const float roll : {0.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(roll);
        const engine::Picture image =
            Draw(sphere, Surface(engine::kColorWhite, 1.0f, 0.0f, 32.0f, 0.0f), eye,
                 {40.0f, -25.0f, 0.0f}, 0.0f, roll);
        int top = kHeight, bottom = -1;
        for (int y = 0; y < kHeight; ++y) {
            if (Brightness(Pixel(image, kWidth / 2, y)) <= 0.01f) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        ASSERT_LT(top, bottom) << "the sphere is in the frame";
        // The sky light is orange-brown, the ground light blue (set far apart above).
        const Color high = Pixel(image, kWidth / 2, top + (bottom - top) / 8);
        const Color low = Pixel(image, kWidth / 2, bottom - (bottom - top) / 8);
        EXPECT_GT(high.r, high.b + 0.1f) << "the sky above";
        EXPECT_GT(low.b, low.r + 0.1f) << "the ground below";
    }
}

}  // namespace
