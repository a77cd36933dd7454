#include "platform/desktop.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>

#ifndef LIBRATION_APP_ID
#error "LIBRATION_APP_ID must name the desktop entry's id"
#endif

namespace platform {

void IdentifyApplication() {
  QGuiApplication::setDesktopFileName(QStringLiteral(LIBRATION_APP_ID));
  // The icon theme's copy where the program is installed; the pictures built into the program
  // otherwise (a build tree, or a desktop without the theme).
  QIcon own;
  for (const char* size : {"48", "256"})
    own.addFile(QStringLiteral(":/libration/icons/libration-") + QLatin1String(size) +
                QStringLiteral(".png"));
  QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(LIBRATION_APP_ID), own));
}

}  // namespace platform
