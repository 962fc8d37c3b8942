/*
 * Turns a recorded frame into lines of text and back again. The writer first numbers the textures
 * that the quads use, then emits the commands in drawing order; the reader rebuilds both in one
 * pass, so a texture line has to come before the quads that use it. Texture ids tie the two halves
 * together: they count up from 0 and serve as indexes into the reader's texture list. Both
 * directions report failure through the caller's error string.
 */
#include "DisplayListFile.h"

#include "engine/services/FileUtils.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace framecapture {

namespace {

// Enough digits for a float to read back as the very same float.
std::string number(float value)
{
    char text[32];
    // For example, 0.1f is written as 0.100000001, while 57 stays 57.
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

char const* samplingName(engine::Sampling sampling)
{
    return sampling == engine::Sampling::Nearest ? "nearest" : "linear";
}

}

// Works from the texture pointers in the commands and ignores `list.textures`, so those textures
// must still be alive. The text is built in memory and saved last: when a picture cannot be
// written, the list file is left untouched, though earlier pictures may already be on disk.
bool writeDisplayList(std::filesystem::path const& file, DisplayList const& list, std::filesystem::path const& assets, std::string& error)
{
    std::ostringstream out;
    auto const& setup = list.setup;
    out << "frame " << number(setup.designSize.width) << ' ' << number(setup.designSize.height) << ' '
        << number(setup.contentScale) << ' ' << int(setup.clearColor.r) << ' ' << int(setup.clearColor.g) << ' '
        << int(setup.clearColor.b) << ' ' << int(setup.clearColor.a) << '\n';
    out << "pixels " << list.pixels << '\n';
    std::map<engine::Texture const*, int> ids;
    for (auto const& command : list.commands) {
        auto const* quad = std::get_if<engine::QuadCommand>(&command);
        if (!quad || !quad->texture || ids.contains(quad->texture))
            continue;
        // Taken before the insertion, so the first texture gets 0 and the next 1, without gaps.
        int id = int(ids.size());
        ids[quad->texture] = id;
        engine::Texture const& texture = *quad->texture;
        std::string path = texture.key().empty() ? std::string() : engine::FileUtils::shared().fullPathForFilename(texture.key());
        if (!path.empty()) {
            // Relative to the assets folder and with forward slashes, so the list can be read
            // where that folder lies elsewhere.
            out << "texture " << id << " asset " << std::filesystem::relative(path, assets).generic_string();
        } else {
            // For a list named title.frame, texture 3 goes to title-3.png in the same folder.
            std::filesystem::path picture = file.stem().string() + "-" + std::to_string(id) + ".png";
            if (!engine::savePng((file.parent_path() / picture).string(), texture.image())) {
                error = "cannot write " + (file.parent_path() / picture).string();
                return false;
            }
            out << "texture " << id << " image " << picture.generic_string();
        }
        out << ' ' << samplingName(texture.sampling()) << '\n';
    }
    for (auto const& command : list.commands) {
        if (auto const* quad = std::get_if<engine::QuadCommand>(&command)) {
            // The first loop has numbered every texture a quad uses, so this lookup adds no entry.
            out << "quad " << (quad->texture ? ids[quad->texture] : -1);
            for (int corner = 0; corner < 4; ++corner)
                out << ' ' << number(quad->positions[corner].x) << ' ' << number(quad->positions[corner].y) << ' '
                    << number(quad->texCoords[corner].x) << ' ' << number(quad->texCoords[corner].y);
            out << ' ' << int(quad->color.r) << ' ' << int(quad->color.g) << ' ' << int(quad->color.b) << ' ' << int(quad->color.a) << '\n';
        } else if (auto const* on = std::get_if<engine::RecordingRenderer::ScissorOn>(&command)) {
            out << "scissor " << number(on->rect.origin.x) << ' ' << number(on->rect.origin.y) << ' '
                << number(on->rect.size.width) << ' ' << number(on->rect.size.height) << '\n';
        } else {
            out << "noscissor\n";
        }
    }
    std::ofstream stream(file);
    stream << out.str();
    // Closing flushes the buffer, so the check below also catches a write that fails only at that
    // point.
    stream.close();
    if (!stream) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// Stops at the first bad line and returns nothing, dropping what was read so far.
std::optional<DisplayList> readDisplayList(std::filesystem::path const& file, std::filesystem::path const& assets, std::string& error)
{
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    DisplayList list;
    std::string line;
    int lineNumber = 0;
    // Captures the line number by reference, so the message names the line being read at the time
    // of the call.
    auto fail = [&](std::string const& what) {
        error = file.string() + ":" + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    auto colour = [](std::istream& fields, engine::Color4B& colour) {
        int r, g, b, a;
        // Read as int because a uint8_t would take a single character, and checked before
        // narrowing, which would turn 256 into 0.
        if (!(fields >> r >> g >> b >> a) || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255 || a < 0 || a > 255)
            return false;
        colour = { uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a) };
        return true;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        std::string kind;
        // Blank lines are skipped but still counted.
        if (!(fields >> kind))
            continue;
        if (kind == "frame") {
            if (!(fields >> list.setup.designSize.width >> list.setup.designSize.height >> list.setup.contentScale)
                || !colour(fields, list.setup.clearColor))
                return fail("bad frame line");
        } else if (kind == "pixels") {
            fields >> list.pixels;
        } else if (kind == "texture") {
            int id;
            std::string where, name, sampling;
            // After two textures the next id must be 2.
            if (!(fields >> id >> where >> name >> sampling) || id != int(list.textures.size()))
                return fail("bad texture line");
            std::filesystem::path path = where == "asset" ? assets / name : file.parent_path() / name;
            engine::Image image = engine::loadPng(path.string());
            if (image.empty())
                return fail("cannot read the picture " + path.string());
            engine::Ref<engine::Texture> texture = engine::Texture::createWithImage(std::move(image), name);
            // Any other word leaves the sampling the texture was created with.
            if (sampling == "nearest")
                texture->setAliasTexParameters();
            list.textures.push_back(texture);
        } else if (kind == "quad") {
            engine::QuadCommand quad;
            int id;
            fields >> id;
            for (int corner = 0; corner < 4; ++corner)
                fields >> quad.positions[corner].x >> quad.positions[corner].y >> quad.texCoords[corner].x >> quad.texCoords[corner].y;
            // A failed stream stays failed, so one test covers the id and all sixteen coordinates.
            // The id may be -1 for no texture, or that of a texture already read.
            if (!fields || id < -1 || id >= int(list.textures.size()) || !colour(fields, quad.color))
                return fail("bad quad line");
            // A plain pointer: the reference in `list.textures` keeps the texture alive, so the
            // quads must not outlive that list.
            quad.texture = id < 0 ? nullptr : list.textures[size_t(id)].get();
            list.commands.emplace_back(quad);
        } else if (kind == "scissor") {
            engine::Rect rect;
            if (!(fields >> rect.origin.x >> rect.origin.y >> rect.size.width >> rect.size.height))
                return fail("bad scissor line");
            list.commands.emplace_back(engine::RecordingRenderer::ScissorOn { rect });
        } else if (kind == "noscissor") {
            list.commands.emplace_back(engine::RecordingRenderer::ScissorOff {});
        } else {
            return fail("unknown line '" + kind + "'");
        }
    }
    return list;
}

}
