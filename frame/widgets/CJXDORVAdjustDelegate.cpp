/*
 * Builds the Gyrenta adjustment view and then replaces the prism picture its constructor set with
 * a different scheme pixmap.
 */
#include "frame/widgets/CJXDORVAdjustDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"

CJXDORVAdjustDelegate::CJXDORVAdjustDelegate(QWidget* widget)
    : CJXGyrentaAdjustDelegate(widget)
{
    SetPrismPixmap(CDSDisplayScheme::GetPixmap(0x800301a));
}

CJXDORVAdjustDelegate::~CJXDORVAdjustDelegate() = default;
