# One batch of the libration display on an offscreen canvas.
if(TARGET app)
  libration_bench(app app Qt6::Widgets)
  if(TARGET planet-files)
    add_dependencies(app_bench planet-files)
  endif()
endif()
