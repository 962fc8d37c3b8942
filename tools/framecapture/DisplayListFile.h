#pragma once

#include "engine/base/Ref.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// One frame's display list as a text file, so a benchmark can draw real game frames without the
// game. Pictures loaded from the assets are named by their path under the assets folder; pictures
// made at run time (labels) are written as PNG files beside the list.
//
//   frame DESIGN_WIDTH DESIGN_HEIGHT CONTENT_SCALE CLEAR_R CLEAR_G CLEAR_B CLEAR_A
//   pixels SHA256                          the frame the game drew, RGBA, for checking a replay
//   texture ID asset|image FILE nearest|linear
//   quad TEXTURE_ID|-1 X Y U V (four corners) R G B A
//   scissor X Y WIDTH HEIGHT
//   noscissor
namespace framecapture {

struct DisplayList {
    engine::FrameSetup setup;
    // The pictures the quads draw from; a quad's texture points at one of these.
    std::vector<engine::Ref<engine::Texture>> textures;
    std::vector<engine::RecordingRenderer::Command> commands;
    // SHA-256 (hex) of the RGBA frame the game drew from this list.
    std::string pixels;
};

// Hex SHA-256 of a picture's RGBA bytes.
std::string pixelHash(engine::Image const& image);

// Writes `list` to `file`; texture keys are looked up under `assets`. False with `error` set on failure.
bool writeDisplayList(std::filesystem::path const& file, DisplayList const& list, std::filesystem::path const& assets, std::string& error);
// Reads a list written by `writeDisplayList`, loading asset pictures from `assets`.
std::optional<DisplayList> readDisplayList(std::filesystem::path const& file, std::filesystem::path const& assets, std::string& error);

}
