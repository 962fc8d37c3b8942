#pragma once

#include "engine/render/Image.h"
#include "engine/render/PictureFit.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace engine {

// Turns the game's frame into the picture a `PictureFit` places in a host's space: every host's
// present step (the desktop window, the Java window, the page), so all show the same pixels.
//
// The picture is the art at `wholeScale` times its size by nearest (each art pixel a square of
// whole pixels), then, when the fit is smooth, scaled linearly to `width` x `height`: each picture
// pixel weighs the two nearest columns and rows of the whole-scale picture by its distance to
// their centres, in 256ths, rows first, each step rounded to the nearest value. No whole-scale
// picture is ever made: both steps run as one from tables made once per size.
class PicturePresenter {
public:
    // A run of rows, first to last; empty when `first` is past `last`.
    struct RowSpan {
        int first { 0 };
        int last { -1 };
        static constexpr RowSpan all() { return { 0, INT32_MAX }; }
        bool empty() const { return first > last; }
        bool contains(int row) const { return row >= first && row <= last; }
        bool operator==(RowSpan const&) const = default;
    };

    // The picture of `frame` (the art at some whole scale of `artWidth` x `artHeight`) for `fit`:
    // `fit.width` x `fit.height` pixels, opaque where the frame is. The frame itself when the fit
    // is its own size and not smooth. Valid until the next call. When `changedRows` names the only
    // rows of the frame that differ from the frame of the call before, with the same fit, only the
    // picture rows made from them are made again.
    Image const& present(Image const& frame, int artWidth, int artHeight, PictureFit const& fit,
        RowSpan changedRows = RowSpan::all());
    // The rows of the picture the last call wrote anew (all of them unless the frame's changed rows
    // were given and the picture before was of the same fit).
    RowSpan changedPictureRows() const { return m_changedPictureRows; }

private:
    // Where one picture column (or row) takes its pixels from in the frame: the frame columns of
    // the two whole-scale columns around it and the second one's weight (0 to 255).
    struct Tap {
        uint32_t first;
        uint32_t second;
        uint32_t weight;
    };
    // The tables for one axis: `pictureSize` picture pixels over a whole-scale picture of
    // `wholeSize` pixels, made by nearest from `frameSize` frame pixels.
    static void makeTaps(std::vector<Tap>& taps, int pictureSize, int wholeSize, int frameSize, bool smooth);
    bool tablesFit(Image const& frame, int artWidth, int artHeight, PictureFit const& fit) const;

    std::vector<Tap> m_columns;
    std::vector<Tap> m_rows;
    // One row of the frame blended between two of its rows, and that blend's weight for each byte.
    std::vector<uint8_t> m_blendedRow;
    std::vector<uint16_t> m_rowWeights;
    // The two frame pixels of each picture column of a row, and the second's weight for each byte.
    std::vector<uint8_t> m_firstColumns;
    std::vector<uint8_t> m_secondColumns;
    std::vector<uint16_t> m_columnWeights;
    Image m_picture;
    // The picture holds the whole frame of the last call for the tables' fit.
    bool m_pictureMade { false };
    RowSpan m_changedPictureRows;
    // What the tables were made for.
    int m_frameWidth { 0 };
    int m_frameHeight { 0 };
    int m_artWidth { 0 };
    int m_artHeight { 0 };
    PictureFit m_fit;
};

}
