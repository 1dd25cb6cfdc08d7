#pragma once

#include "base/Result.h"

#include <QString>

struct AppContext;
struct ProductInfo;
class Settings;

namespace Configuration {

// The maker's own host; product addresses must be https on it or one of its subdomains.
inline constexpr char kMakerHost[] = "quorvane.org";

// How much of the start-up a front end needs.
enum class StartUp {
    Full,     // folders made when missing, settings read (and written on the first run)
    LookOnly, // nothing made or written, settings not read: for describing files and presets
    // The program's own folders made, settings read and never written, and none of the
    // window's folders (its output folder) made: for jobs run on hosts, where nobody uses a
    // window.
    Headless,
};

// Start-up steps up to the windows: product information, folders, settings, filter, title;
// transcripts left by ended processes are cleared. executableFolder is the folder of the
// executable (empty: the running program's own); the program folder and the encoder are found
// from it (ProgramFolders). Looking only, the temporary folder is the
// system's while the program's own does not exist yet. What it finds goes into app (its
// product, folders and settings, and where its presets lie). Returns false when the program
// must end; the user has been told why.
bool initApplication(AppContext& app, const QString& executableFolder = {},
                     StartUp mode = StartUp::Full);

// Reads the product information file of the program folder into product. On failure shows the
// message and returns false: the program must end before it makes any folder.
bool loadProductInfo(ProductInfo& product, const QString& programFolder);
// Fails with "Corrupt config file." when an address is not ours.
Outcome checkProductInfo(const ProductInfo& product);
// Whether an address passes the provenance check (bare page names only where allowed).
bool isOwnAddress(const QString& address, bool allowShippedPage);

// forWindow: the window's output folder is made when missing and a first run writes the
// settings file; a headless run does neither.
void loadSettings(Settings& settings, bool forWindow = true);
// Writes the settings this process changed since it read or last wrote them (and any that the
// file lacks) into the file as it is now on disk, so that another running copy's changes to the
// rest stay; returns whether the file was written.
bool saveSettings(Settings& settings);

} // namespace Configuration
