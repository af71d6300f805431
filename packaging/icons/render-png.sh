#!/usr/bin/env bash
# Renders the committed PNG icons from the SVG, after the SVG has changed. The build
# installs the PNG files as they are, so it needs no converter.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 128; do
    rsvg-convert -w "$size" -h "$size" org.mzcf.mzcf.svg -o "org.mzcf.mzcf-$size.png"
done
