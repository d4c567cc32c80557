# The Debian package, made from the install rules by CPack: cpack --preset deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME photometer)
set(CPACK_PACKAGE_VENDOR "The Photometer contributors")
set(CPACK_PACKAGE_CONTACT "${PHOTOMETER_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/RemoveComment.cmake)
set(CPACK_PHOTOMETER_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visual photometer for a lab exercise in colorimetry")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PHOTOMETER_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PHOTOMETER_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The classic typefaces' metric-compatible substitutes, chosen at run time.
# DejaVu draws the signs Liberation lacks, such as the ₀ of b₀.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# Qt's Wayland platform, for a session without an X server (XWayland) only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# The long description below the summary; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A teaching program for the laboratory exercise in concentration
colorimetry. It simulates a visual photometer: the student types the
concentration of a coloured solution, one half of the eyepiece field takes
the grey tint of that solution, and the student moves a diaphragm until the
other half matches and reads D. The readings go to a results list for a
calibration graph, which can be copied, saved as CSV or printed; a task
window sets a random reading to convert back.

The program's texts are in Russian.")
include(CPack)
