# lx_copy_into_runtime(<target> <folder> <files...>): a target, built by
# default, that copies the files into <folder> of the run-time folder and
# copies each again whenever it changes.
function(lx_copy_into_runtime target folder)
  set(destination ${LX_RUNTIME_DIR}/${folder})
  set(copies "")
  foreach(source ${ARGN})
    get_filename_component(name ${source} NAME)
    add_custom_command(
      OUTPUT ${destination}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${destination}
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${destination}/${name}
      DEPENDS ${source}
      COMMENT "Copying ${folder}/${name} into the run-time folder")
    list(APPEND copies ${destination}/${name})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${copies})
endfunction()
