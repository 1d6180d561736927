/*
 * Registers the carousel slot's two fields with the reflection binder.
 */
#include "data/SweeperItem.h"

void SweeperItem::Bind(ClassBinder<SweeperItem>& b) {
    b.Field("SweeperIndex", &SweeperItem::SweeperIndex);
    b.Field("SweeperObject", &SweeperItem::SweeperObject);
}
