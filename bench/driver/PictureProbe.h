// Tells whether a window shows our picture yet. The picture sits at an
// offset inside each candidate's window (below its menu bar, inside a frame),
// learnt once from a window that has settled; after that a handful of its
// pixels decide.
#pragma once

#include "../Bmp.h"
#include "XSession.h"

#include <optional>

struct Offset {
    int x = 0, y = 0;
};

class PictureProbe {
public:
    explicit PictureProbe(BmpPicture picture);

    // Finds where the picture starts in a window that shows it.
    std::optional<Offset> Locate(XSession& x, Window w) const;
    // Whether the window shows the picture at that offset.
    bool Shows(XSession& x, Window w, Offset at) const;

private:
    struct Sample {
        int x, y;
        uint32_t colour;
    };
    BmpPicture picture_;
    std::vector<Sample> samples_;
};
