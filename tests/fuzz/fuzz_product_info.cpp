// The product information file on any bytes: reading it never crashes, and a file it accepts
// holds only our own addresses.
#include "FuzzSupport.h"

#include "app/Configuration.h"
#include "settings/ProductInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QDir().mkpath(fuzz::scratchPath(QStringLiteral("program")));
    static fuzz::QuietDesktop quiet;
    setDesktop(&quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString folder = fuzz::scratchPath(QStringLiteral("program/"));
    fuzz::writeFile(folder + QStringLiteral("quorvane.cbin"), data, size);
    ProductInfo s;
    if (!Configuration::loadProductInfo(s, folder))
        return 0;
    FUZZ_CHECK(Configuration::isOwnAddress(s.homeUrl, false));
    FUZZ_CHECK(Configuration::isOwnAddress(s.productUrl, false));
    FUZZ_CHECK(Configuration::isOwnAddress(s.helpUrl, true));
    return 0;
}
