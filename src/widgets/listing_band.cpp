#include "widgets/listing_band.h"

#include <QWidget>
#include <algorithm>

namespace korvane {

int listingBandBottom(const QWidget* window, std::initializer_list<const QWidget*> besides,
                      int minimumHeight) {
  int bottom = window->height();
  for (const QWidget* child :
       window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->isHidden() || child->isWindow()) continue;
    if (std::find(besides.begin(), besides.end(), child) != besides.end()) continue;
    bottom = std::min(bottom, child->y());
  }
  return bottom < minimumHeight ? window->height() : bottom;
}

}  // namespace korvane
