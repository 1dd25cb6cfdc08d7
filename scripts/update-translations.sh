#!/usr/bin/env bash
# Brings the shipped translations up to date with the program's texts, from the same sources the
# build's template (program/translations/quorvane.ts) is made of: a new text joins each
# data/translations/quorvane_<language>.ts unfinished, to be filled in Qt Linguist; a text that
# is gone is dropped; quorvane_en.ts keeps only the English forms of texts that count something.
# Then the translations test says what is still missing.
# Usage: scripts/update-translations.sh [BUILD_DIR]   (default: build/test, configured already)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
list="$build/src/quorvane_text_sources.lst"
if [ ! -f "$list" ]; then
    echo "No $list: configure $build first (./test.sh does)." >&2
    exit 1
fi
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)
for ts in data/translations/quorvane_*.ts; do
    only=()
    [ "$(basename "$ts")" = quorvane_en.ts ] && only=(-pluralonly)
    "$lupdate" -silent -locations none -source-language en -no-obsolete "${only[@]}" \
        -I src "@$list" -ts "$ts"
done
echo "Updated: $(ls data/translations/quorvane_*.ts | tr '\n' ' ')"
