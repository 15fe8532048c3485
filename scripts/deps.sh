#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(
  cmake ninja-build g++ ccache pkg-config
  # the sanitizer build's compiler, with its sanitizer runtimes
  clang libclang-rt-dev
  # a fast linker (the build uses it when installed)
  mold
  qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  # the TIFF reader of the ASTER GDEM tiles
  libtiff-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  # outside tools the tests compare with
  proj-bin gdal-bin python3-gdal python3 python3-shapely python3-scipy python3-numpy datamash
  # the digitiser's skeletons beside scikit-image's
  python3-skimage python3-dev
  imagemagick librsvg2-bin poppler-utils emf2svg inkscape
  # a browser for the generated web pages, and an XML checker for KML
  chromium libxml2-utils
  # an X server and a clipboard client for the clipboard tests; a window
  # manager and the X tools that read its frames for the placement tests
  xvfb xauth xclip openbox x11-utils
  # the X client library the window placement reads frames with
  libxcb1-dev
  # dropping root's rights for permission cases, and watching system calls
  util-linux strace
  # peer libraries the benchmarks compare with
  libproj-dev libgeos-dev liblz4-dev libgdal-dev libsqlite3-dev libxml2-dev
  # the enhanced metafile writer
  libemf-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Node.js and npm remake the bundled sample from its npm packages (the test
# that compares the remade files with the committed ones needs them); the web
# export tests install their npm packages (playwright-core, @mapbox/polyline,
# leaflet) into the build folder themselves (webexport/tests/js).
if ! command -v npm >/dev/null; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi
if [ ! -d tools/sample/node_modules ]; then
  npm ci --prefix tools/sample --no-audit --no-fund --loglevel=error || echo "npm packages of the sample not installed; its test is skipped"
fi
