#pragma once

#include "tools/pictures/PictureSizes.h"
#include "tools/pictures/art/ArtKit.h"

#include <QImage>
#include <QString>

#include <cstdint>

// The PNG text key that marks a picture still drawn as a placeholder.
extern const char* const PICTURE_PLACEHOLDER_KEY;

// Draws the generated artwork: each group by its own artist, what no artist
// draws by the generic stand-in (marked as a placeholder).
ArtPicture DrawPicture(uint32_t id, const QString& name, const PictureSpec& spec);

// One frame of an animation; `frame` of `frames`.
QImage DrawAnimationFrame(uint32_t id, const QString& name, int frame, int frames);
