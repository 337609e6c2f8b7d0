#include "widgets/dialog_util.h"

#include <algorithm>

qreal DialogUtil::fitScale(qreal roomWidth, qreal roomHeight, qreal width, qreal height, qreal margin)
{
    if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0)
        return 1;
    const qreal across = (roomWidth - 2 * margin) / width;
    const qreal down = (roomHeight - 2 * margin) / height;
    // A window smaller than the margins would give nothing or less: keep a visible dialog.
    return std::clamp(std::min(across, down), 0.1, 1.0);
}
