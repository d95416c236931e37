// The straightness, flatness and crankshaft-deflection pictures: group 9 of the picture dictionary.

#include "tools/pictures/art/ArtKit.h"

bool DrawLevelArt(uint32_t id, const QString& name, const PictureSpec& spec, ArtPicture& out)
{
    Q_UNUSED(id);
    Q_UNUSED(name);
    Q_UNUSED(spec);
    Q_UNUSED(out);
    return false;
}

bool DrawLevelAnimation(uint32_t id, const QString& name, int frame, int frames, QImage& out)
{
    Q_UNUSED(id);
    Q_UNUSED(name);
    Q_UNUSED(frame);
    Q_UNUSED(frames);
    Q_UNUSED(out);
    return false;
}
