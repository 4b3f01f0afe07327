#!/usr/bin/env bash
# Writes the rich-text files under tests/data/rtf/ that real word processors
# produce (LibreOffice Writer and pandoc), for the reader's tests. Run once when
# the samples change; the files are committed, so the tests need neither program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_packages.sh libreoffice-writer-nogui pandoc

out=tests/data/rtf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One sample page: styles, colours, sizes, fonts, Cyrillic, Greek, Hebrew.
cat > "$work/sample.html" <<'HTML'
<html><head><meta charset="utf-8"><title>Notes</title></head><body>
<p><font face="Times New Roman" size="4">In the beginning God created the heaven and the earth.</font></p>
<p><b>Bold</b>, <i>italic</i>, <u>underlined</u> and <font color="#c00000">red</font> words.</p>
<p><font face="Arial">В начале сотворил Бог небо и землю.</font></p>
<p>Ἐν ἀρχῇ ἦν ὁ λόγος — בְּרֵאשִׁית</p>
<p>Braces { } and a backslash \ stay text.</p>
</body></html>
HTML
profile="$work/profile"
soffice --headless -env:UserInstallation="file://$profile" --infilter="HTML (StarWriter)" \
    --convert-to "rtf:Rich Text Format" --outdir "$work" "$work/sample.html" > /dev/null
cp "$work/sample.rtf" "$out/libreoffice.rtf"

# The same text as LibreOffice writes it from a text document with Cyrillic in
# an 8-bit code page only (no Unicode escapes), as older word processors do.
printf 'Первая строка.\nВторая строка.\n' > "$work/cyrillic.txt"
soffice --headless -env:UserInstallation="file://$profile" --infilter="Text (encoded):UTF8" \
    --convert-to "rtf:Rich Text Format" --outdir "$work" "$work/cyrillic.txt" > /dev/null
cp "$work/cyrillic.rtf" "$out/libreoffice_cyrillic.rtf"

cat > "$work/sample.md" <<'MD'
# Notes on Genesis

In the beginning God created the heaven and the earth. **Bold**, *italic* and `code`.

- first point
- second point: В начале сотворил Бог небо и землю.

Greek: Ἐν ἀρχῇ ἦν ὁ λόγος. Braces { } and a backslash \\ stay text.
MD
pandoc --standalone -f markdown -t rtf -o "$out/pandoc.rtf" "$work/sample.md"
# A table with borders and column widths, and a list of three levels, as
# LibreOffice writes them.
cat > "$work/table.html" <<'HTML'
<html><head><meta charset="utf-8"><title>Reading plan</title></head><body>
<p>Reading plan:</p>
<table border="1" cellspacing="0" cellpadding="4" width="480">
<col width="120"><col width="360">
<tr><td>Day</td><td>Passage</td></tr>
<tr><td>1</td><td>Genesis 1 — <b>Бытие</b></td></tr>
<tr><td>2</td><td>John 3</td></tr>
</table>
<p>After the table.</p>
<ul><li>first level<ul><li>second level<ul><li>third level</li></ul></li></ul></li>
<li>back to the first</li></ul>
</body></html>
HTML
soffice --headless -env:UserInstallation="file://$profile" --infilter="HTML (StarWriter)" \
    --convert-to "rtf:Rich Text Format" --outdir "$work" "$work/table.html" > /dev/null
cp "$work/table.rtf" "$out/libreoffice_table_list.rtf"

# Nested lists and a table as pandoc writes them.
cat > "$work/nested.md" <<'MD'
Nested points:

- first level
    - second level
        - third level
    - second again
- first again

| Day | Passage   |
|-----|-----------|
| 1   | Genesis 1 |
| 2   | John 3    |
MD
pandoc --standalone -f markdown -t rtf -o "$out/pandoc_nested.rtf" "$work/nested.md"
echo "written: $(ls "$out")"
