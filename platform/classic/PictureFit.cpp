/*
 * Settles the drawn size first, then its offset in the control. An empty bitmap skips scaling, so
 * Proportional never divides by zero.
 */
#include "platform/classic/ExtCtrls.h"

#include <algorithm>

TRect PictureRect(TSize control, TSize bitmap, const TPictureFit& fit)
{
    TSize drawn = bitmap;
    if (fit.Stretch && bitmap.Width > 0 && bitmap.Height > 0) {
        drawn = control;
        if (fit.Proportional) {
            const double scale =
                std::min({1.0, double(control.Width) / bitmap.Width, double(control.Height) / bitmap.Height});
            // A 400 by 200 bitmap in a 100 by 100 control gets scale 0.25 and is drawn 100 by 50.
            drawn = {int(bitmap.Width * scale + 0.5), int(bitmap.Height * scale + 0.5)};
        }
    }
    if (!fit.Center)
        return {0, 0, drawn.Width, drawn.Height};
    return {(control.Width - drawn.Width) / 2, (control.Height - drawn.Height) / 2, drawn.Width, drawn.Height};
}
