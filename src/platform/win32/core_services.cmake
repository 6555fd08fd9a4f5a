# The Windows file, folder and host services, for the Windows front end:
#   include(${CMAKE_CURRENT_LIST_DIR}/core_services.cmake)
#   target_sources(<target> PRIVATE ${GT_WIN32_CORE_SERVICE_SOURCES})
#   target_link_libraries(<target> PRIVATE gt_platform_api ${GT_WIN32_CORE_SERVICE_LIBS})
set(GT_WIN32_CORE_SERVICE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/app_folder_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_store_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_info_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wide_win32.cpp
)
set(GT_WIN32_CORE_SERVICE_LIBS ws2_32 iphlpapi)
