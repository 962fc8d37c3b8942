/*
 * Turns float samples into a one-channel Ogg Vorbis stream held in a byte vector. Samples pass
 * through the Vorbis analysis in blocks, come out as packets and are gathered into Ogg pages,
 * which append adds to the result. The three header packets must go in before the audio, and the
 * zero-sample write must come last.
 */
#include "OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace assetgen {

namespace {

// Copies the page at once, since its pointers lead into the stream's own buffers, which later
// calls reuse.
void append(std::vector<uint8_t>& out, ogg_page const& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}

std::vector<uint8_t> encodeOggVorbis(std::vector<float> const& samples, int sampleRate, int serial,
    float quality, std::string const& title)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        // Nothing but info has been set up at this point, so nothing else needs clearing.
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", title.c_str());

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::vector<uint8_t> out;
    ogg_page page;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // The headers end on a page of their own, as players expect.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(out, page);

    constexpr size_t kChunk = 1024;
    for (size_t offset = 0;;) {
        // 2500 samples go in as 1024, 1024, 452 and then 0; an empty input starts with the 0.
        size_t count = std::min(kChunk, samples.size() - offset);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i)
                buffer[0][i] = std::clamp(samples[offset + i], -1.0f, 1.0f);
            offset += count;
        }
        // A write of zero samples marks the end of the stream.
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is asked for here: the bitrate manager takes the block and hands out the
            // packets below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    append(out, page);
            }
        }
        if (count == 0)
            break;
    }
    // Whatever the last page-out left behind, with the end-of-stream mark.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(out, page);

    ogg_stream_clear(&stream);
    // The block and the dsp state still refer to info, so info is cleared last.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}
