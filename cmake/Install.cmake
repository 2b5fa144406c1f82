# cmake --install: the library, the public headers, both drivers and the jars
# under the prefix, with a package config for find_package(Kerrow) and the
# imported target Kerrow::kerrow.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KERROW_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kerrow)
# the installed programs find the installed library
set_target_properties(kerrow-owl PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
if(TARGET Kerrow)
  set_target_properties(Kerrow PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  install(TARGETS Kerrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(TARGETS kerrow EXPORT KerrowTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kerrow)
install(TARGETS kerrow-owl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# the headers of the kernel facade, the Lisp front end and the OWL front end,
# with everything they include
file(GLOB KERROW_PUBLIC_HEADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Kernel/*.h ${CMAKE_SOURCE_DIR}/Kerrow/*.h
     ${CMAKE_SOURCE_DIR}/Owl/*.h)
install(FILES ${KERROW_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kerrow)

if(TARGET kerrow_jar)
  install_jar(kerrow_jar DESTINATION ${CMAKE_INSTALL_DATADIR}/java)
endif()
if(TARGET kerrow_example)
  install_jar(kerrow_example DESTINATION ${CMAKE_INSTALL_DATADIR}/java)
endif()
if(TARGET kerrow_owlapi_jar)
  install_jar(kerrow_owlapi_jar DESTINATION ${CMAKE_INSTALL_DATADIR}/java)
endif()

install(EXPORT KerrowTargets NAMESPACE Kerrow:: DESTINATION ${KERROW_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/KerrowConfig.cmake.in
  ${CMAKE_BINARY_DIR}/KerrowConfig.cmake INSTALL_DESTINATION ${KERROW_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/KerrowConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/KerrowConfig.cmake ${CMAKE_BINARY_DIR}/KerrowConfigVersion.cmake
  DESTINATION ${KERROW_INSTALL_CMAKEDIR})
