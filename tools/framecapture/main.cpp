// framecapture: plays a headless script with the real game and writes the display lists of chosen
// frames (quads, scissor changes, pictures) for the frame benchmark.
//
//   framecapture --script FILE --out DIR [--at FRAME NAME]... [--after LINE FRAMES NAME]... [NAME...]
//
// A script's `screenshot NAME.png` step writes DIR/NAME.frame instead of a picture (only the
// names given, when any are); `--at FRAME NAME` writes the list of frame FRAME (counted from 1),
// for frames no screenshot step falls on, like the splash; `--after LINE FRAMES NAME` the list of
// the frame FRAMES frames after the step on line LINE of the script, like the middle of the turn
// a tap starts, which stays where it is when the game takes more or fewer frames before it. The
// game runs in English, online, with a scratch data folder, as the walkthrough test plays it.

#include "DisplayListFile.h"

#include "DesktopHost.h"
#include "HeadlessScript.h"

#include "app/AppDelegate.h"
#include "app/GameContext.h"
#include "engine/app/Runtime.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kTouchId = 1;

// Draws each frame with our rasterizer and keeps its commands, holding on to the pictures they
// draw from until the next frame.
class CaptureRenderer : public engine::Renderer {
public:
    void beginFrame(engine::FrameSetup const& setup) override
    {
        m_recording.beginFrame(setup);
        m_drawing.beginFrame(setup);
        m_held.clear();
    }
    void drawQuad(engine::QuadCommand const& quad) override
    {
        if (quad.texture)
            m_held.emplace_back(const_cast<engine::Texture*>(quad.texture));
        m_recording.drawQuad(quad);
        m_drawing.drawQuad(quad);
    }
    void enableScissor(engine::Rect const& rect) override
    {
        m_recording.enableScissor(rect);
        m_drawing.enableScissor(rect);
    }
    void disableScissor() override
    {
        m_recording.disableScissor();
        m_drawing.disableScissor();
    }
    void endFrame() override
    {
        m_recording.endFrame();
        m_drawing.endFrame();
    }

    framecapture::DisplayList lastFrame() const
    {
        return { m_recording.setup(), {}, m_recording.commands(), framecapture::pixelHash(m_drawing.framebuffer()) };
    }
    int frames() const { return m_recording.frames(); }

private:
    engine::RecordingRenderer m_recording;
    engine::SoftwareRenderer m_drawing;
    std::vector<engine::Ref<engine::Texture>> m_held;
};

int usage()
{
    std::fprintf(stderr, "usage: framecapture --script FILE --out DIR [--at FRAME NAME]... [--after LINE FRAMES NAME]... [NAME...]\n");
    return 2;
}

}

int main(int argc, char** argv)
{
    std::filesystem::path script, out;
    std::map<int, std::string> atFrame;
    // Frames counted from the end of a script line's step, by line.
    std::multimap<int, std::pair<int, std::string>> afterLine;
    std::set<std::string> names;
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        if (argument == "--script" && index + 1 < argc)
            script = argv[++index];
        else if (argument == "--out" && index + 1 < argc)
            out = argv[++index];
        else if (argument == "--at" && index + 2 < argc && std::atoi(argv[index + 1]) > 0) {
            atFrame[std::atoi(argv[index + 1])] = argv[index + 2];
            index += 2;
        } else if (argument == "--after" && index + 3 < argc && std::atoi(argv[index + 1]) > 0 && std::atoi(argv[index + 2]) > 0) {
            afterLine.emplace(std::atoi(argv[index + 1]), std::make_pair(std::atoi(argv[index + 2]), std::string(argv[index + 3])));
            index += 3;
        } else if (argument.starts_with("--"))
            return usage();
        else
            names.insert(argument);
    }
    if (script.empty() || out.empty())
        return usage();
    std::ifstream file(script);
    std::stringstream text;
    text << file.rdbuf();
    desktop::ScriptResult parsed = desktop::parseScript(text.str());
    if (!file || !parsed.error.empty()) {
        std::fprintf(stderr, "framecapture: %s: %s\n", script.c_str(), file ? parsed.error.c_str() : "cannot read it");
        return 1;
    }

    std::filesystem::path data = std::filesystem::temp_directory_path() / "framecapture-data";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(out);
    engine::Runtime runtime;
    GameContext game;
    engine::FileUtils::shared().setResourceRoot(ESCAPE_ASSET_DIR);
    engine::FileUtils::shared().setWritablePath(data.string());
    desktop::DesktopHost host({ .language = 1, .online = true, .headless = true });
    host.loadStrings(ESCAPE_ASSET_DIR);
    host.install();
    AppDelegate application;
    application.initSurfaceAttributes();
    CaptureRenderer renderer;
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({ 640, 960 });
    director.setRenderer(&renderer);
    if (!application.applicationDidFinishLaunching())
        return 1;

    int failures = 0;
    auto capture = [&](std::string const& name) {
        std::string error;
        std::filesystem::path target = out / (name + ".frame");
        if (framecapture::writeDisplayList(target, renderer.lastFrame(), ESCAPE_ASSET_DIR, error))
            std::printf("wrote %s (frame %d)\n", target.c_str(), renderer.frames());
        else {
            std::fprintf(stderr, "framecapture: %s\n", error.c_str());
            ++failures;
        }
    };
    auto run = [&](int frames) {
        for (int frame = 0; frame < frames && !director.hasEnded(); ++frame) {
            director.step(kFrameSeconds);
            if (auto found = atFrame.find(renderer.frames()); found != atFrame.end())
                capture(found->second);
        }
    };
    auto touch = [&](engine::TouchPhase phase, engine::Vec2 point) {
        director.queueTouchesInView(phase, { { kTouchId, point } });
        run(1);
    };
    using Kind = desktop::ScriptStep::Kind;
    for (desktop::ScriptStep const& step : parsed.steps) {
        if (step.kind == Kind::Frames)
            run(step.frames);
        else if (step.kind == Kind::Down || step.kind == Kind::Tap)
            touch(engine::TouchPhase::Began, step.point);
        else if (step.kind == Kind::Move)
            touch(engine::TouchPhase::Moved, step.point);
        if (step.kind == Kind::Up || step.kind == Kind::Tap)
            touch(engine::TouchPhase::Ended, step.point);
        else if (step.kind == Kind::Back) {
            director.queueKeyReleased(desktop::kBackKeyCode);
            run(1);
        } else if (step.kind == Kind::Screenshot) {
            std::string name = std::filesystem::path(step.path).stem().string();
            if (names.empty() || names.contains(name))
                capture(name);
        }
        auto [first, last] = afterLine.equal_range(step.line);
        for (auto after = first; after != last; ++after)
            atFrame[renderer.frames() + after->second.first] = after->second.second;
        if (director.hasEnded())
            break;
    }
    director.end();
    director.setRenderer(nullptr);
    std::filesystem::remove_all(data);
    return failures == 0 ? 0 : 1;
}
