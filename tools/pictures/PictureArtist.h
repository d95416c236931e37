#pragma once

#include "tools/pictures/PictureSizes.h"

#include <QImage>
#include <QString>

#include <cstdint>

// Draws the generated artwork: simple, legible pictures of the right size.
QImage DrawPicture(uint32_t id, const QString& name, const PictureSpec& spec);

// One frame of an animation; `frame` of `frames`.
QImage DrawAnimationFrame(uint32_t id, const QString& name, int frame, int frames);
