// Writes a WAV copy of every Ogg Vorbis sound of the assets, for the Java host: Java Sound plays
// WAV but reads no Ogg. A build tool of the Java host only; the game's library decodes no sound.
//   ogg-to-wav ASSET_DIR OUT_DIR
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void put16(std::ofstream& out, uint16_t value)
{
    char const bytes[] = { char(value & 0xFF), char(value >> 8) };
    out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32_t value)
{
    put16(out, uint16_t(value & 0xFFFF));
    put16(out, uint16_t(value >> 16));
}

// Decodes one file to 16-bit little-endian PCM; false when it is not a readable Ogg Vorbis file.
bool decode(std::filesystem::path const& path, std::vector<char>& pcm, int& channels, long& rate)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return false;
    vorbis_info const* info = ov_info(&file, -1);
    channels = info->channels;
    rate = info->rate;
    char buffer[4096];
    int section = 0;
    bool ok = true;
    for (;;) {
        long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0)
            break;
        if (got < 0) {
            ok = false;
            break;
        }
        pcm.insert(pcm.end(), buffer, buffer + got);
    }
    ov_clear(&file);
    return ok;
}

bool writeWav(std::filesystem::path const& path, std::vector<char> const& pcm, int channels, long rate)
{
    std::ofstream out(path, std::ios::binary);
    uint32_t const size = uint32_t(pcm.size());
    out.write("RIFF", 4);
    put32(out, 36 + size);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, uint16_t(channels));
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate * channels * 2));
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, size);
    out.write(pcm.data(), std::streamsize(pcm.size()));
    return bool(out);
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ogg-to-wav ASSET_DIR OUT_DIR\n");
        return 2;
    }
    std::filesystem::path const in = argv[1];
    std::filesystem::path const out = argv[2];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    int written = 0;
    for (auto const& entry : std::filesystem::directory_iterator(in, error)) {
        if (entry.path().extension() != ".ogg")
            continue;
        std::vector<char> pcm;
        int channels = 0;
        long rate = 0;
        std::filesystem::path target = out / entry.path().filename().replace_extension(".wav");
        if (!decode(entry.path(), pcm, channels, rate) || !writeWav(target, pcm, channels, rate)) {
            std::fprintf(stderr, "ogg-to-wav: cannot convert %s\n", entry.path().c_str());
            return 1;
        }
        ++written;
    }
    if (error || written == 0) {
        std::fprintf(stderr, "ogg-to-wav: no sounds in %s\n", in.c_str());
        return 1;
    }
    return 0;
}
