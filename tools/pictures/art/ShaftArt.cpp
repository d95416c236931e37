// The shaft-alignment program's pictures: group 8 of the picture dictionary.

#include "tools/pictures/art/ArtKit.h"

bool DrawShaftArt(uint32_t id, const QString& name, const PictureSpec& spec, ArtPicture& out)
{
    Q_UNUSED(id);
    Q_UNUSED(name);
    Q_UNUSED(spec);
    Q_UNUSED(out);
    return false;
}

bool DrawShaftAnimation(uint32_t id, const QString& name, int frame, int frames, QImage& out)
{
    Q_UNUSED(id);
    Q_UNUSED(name);
    Q_UNUSED(frame);
    Q_UNUSED(frames);
    Q_UNUSED(out);
    return false;
}
