# cmake -DDEST=<data>/fonts -P CopyFonts.cmake
# Copies the display scheme's fonts from where Debian's packages put them;
# stops naming the package when a file is missing.
set(k4_font_files
  "fonts-dejavu-core|/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "fonts-dejavu-core|/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
  "fonts-dejavu-extra|/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf"
  "fonts-dejavu-extra|/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"
  "fonts-dejavu-extra|/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"
  "fonts-dejavu-extra|/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
  "fonts-dejavu-extra|/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Oblique.ttf"
  "fonts-dejavu-extra|/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-BoldOblique.ttf"
  "fonts-wqy-microhei|/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
file(MAKE_DIRECTORY "${DEST}")
foreach(entry IN LISTS k4_font_files)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 package)
  list(GET fields 1 font)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "The font ${font} is missing: install the Debian package ${package}.")
  endif()
  file(COPY "${font}" DESTINATION "${DEST}")
endforeach()
