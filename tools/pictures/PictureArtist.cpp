/*
 * Picks an artist for a picture or an animation frame by its id, and falls back to the generic
 * drawing when that artist declines or returns an unusable image.
 */
#include "tools/pictures/PictureArtist.h"

const char* const PICTURE_PLACEHOLDER_KEY = "placeholder";

ArtPicture DrawPicture(uint32_t id, const QString& name, const PictureSpec& spec)
{
    ArtPicture picture;
    // The group is the id's top byte; for example, 0x8003000 >> 24 gives 8, which goes to the
    // shaft artist.
    const uint32_t group = id >> 24;
    bool drawn = false;
    if (group <= 7)
        drawn = DrawFrameArt(id, name, spec, picture);
    else if (group == 8)
        drawn = DrawShaftArt(id, name, spec, picture);
    else if (group == 9)
        drawn = DrawLevelArt(id, name, spec, picture);
    // A picture whose size differs from the spec is discarded as well, so every result has the
    // size that PictureSpecFor chose.
    if (!drawn || picture.image.size() != spec.size)
        picture = ArtGeneric(id, name, spec);
    if (picture.placeholder)
        picture.image.setText(QString::fromLatin1(PICTURE_PLACEHOLDER_KEY), name);
    return picture;
}

QImage DrawAnimationFrame(uint32_t id, const QString& name, int frame, int frames)
{
    QImage image;
    // The rotating views belong to the shaft program, the throbber to the
    // crankshaft-deflection screens; the rest to the framework.
    bool drawn = false;
    if (id == 0x3000 || id == 0x3001)
        drawn = DrawShaftAnimation(id, name, frame, frames, image);
    else if (id == 4)
        drawn = DrawLevelAnimation(id, name, frame, frames, image);
    else
        drawn = DrawFrameAnimation(id, name, frame, frames, image);
    // A null image counts as not drawn, even if the artist returned true.
    return drawn && !image.isNull() ? image : ArtGenericAnimationFrame(id, name, frame, frames);
}
