// The main window's watch on the reading run: a full store.
#include "views/main_window.h"

namespace kestrovin {

void TForm1::StoreFilled() {
    StopReading(QStringLiteral("Память заполнена (%1 кадров): чтение остановлено").arg(kStoreCapacity));
}

}  // namespace kestrovin
