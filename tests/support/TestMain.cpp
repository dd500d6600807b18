// Runs every test headless, with private XDG folders so no test sees or touches the user's
// settings or data, and with recording UI services in place of message boxes.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/FakeUiServices.h"

int main(int argc, char** argv)
{
    // Headless unless a test run asks for a real display (screenshots under Xvfb).
    const QByteArray platform = qgetenv("VORNIX_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
    QTemporaryDir home(QDir::tempPath() + "/vornix-test-XXXXXX");
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.path() + "/" + QString::fromLatin1(var).toLower();
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(var, dir.toLocal8Bit());
    }
    QApplication app(argc, argv);
    TFakeUiServices services;
    SetUiServices(&services);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    SetUiServices(nullptr);
    return result;
}
